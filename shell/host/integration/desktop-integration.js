// Runs first in every document of the main window. Outside links and new windows go to the system
// browser, requests below the own origin's hub paths go through the shell to the hub, and pages
// written for a browser are restyled and reworded for the desktop program. The values in @…@ are
// filled in from the build settings.
(() => {
  if (window.__kelboWin) return;
  window.__kelboWin = 1;

  const KV = '@KELBO_HUB_ORIGIN@';
  const MAKER_SITE = '@KELBO_MAKER_SITE@';
  const VERSION = '@KELBO_PRODUCT_VERSION@';

  // Throws at once when the document has no bridge.
  const inv = (command, args) => window.__SHELL_INTERNALS__.invoke(command, args);

  // The absolute address when it leads off this machine's own hosts, else null.
  const ext = (address) => {
    let url;
    try {
      url = new URL(address, location.href);
    } catch {
      return null;
    }
    const web = url.protocol === 'http:' || url.protocol === 'https:';
    return web && !/(^|\.)localhost$/.test(url.hostname) ? url.href : null;
  };

  const openExt = (address) => {
    try {
      inv('open_url', { url: address });
    } catch {
      // No bridge in this document: nothing can be opened.
    }
  };

  const insideLogo = (event) => Boolean(event.target && event.target.closest && event.target.closest('.qvl'));
  let logoRuleInstalled = false;

  const wo = window.open;
  window.open = function (address) {
    const outside = ext(address);
    if (outside) {
      openExt(outside);
      return null;
    }
    return wo.apply(window, arguments);
  };

  document.addEventListener('click', (event) => {
    const link = event.target && event.target.closest ? event.target.closest('a[href]') : null;
    if (!link || (logoRuleInstalled && insideLogo(event))) return;
    const outside = ext(link.getAttribute('href'));
    if (!outside || link.hasAttribute('download')) return;
    event.preventDefault();
    openExt(outside);
  }, true);

  // The page half of the hub bridge: what a routed request sends, or null when it is not routed.
  const hubPath = /^\/(api|\.netlify)\//;
  const hubRequest = (input, init) => {
    const given = input && typeof input === 'object' && input.url;
    const url = new URL(typeof input === 'string' ? input : given || String(input), location.href);
    const ownOrigin = url.protocol === location.protocol && url.host === location.host;
    if (!ownOrigin || !hubPath.test(url.pathname)) return null;
    const options = init || {};
    const method = options.method || (input && typeof input === 'object' && input.method) || 'GET';
    if (typeof method !== 'string') return null;
    const headers = {};
    try {
      new Headers(options.headers || {}).forEach((value, name) => {
        headers[name] = value;
      });
    } catch {
      // Headers the list refuses are left out; the request goes on.
    }
    url.hash = '';
    const query = url.search || (url.href.endsWith('?') ? '?' : '');
    return {
      url: KV + url.pathname + query,
      method: method.toUpperCase(),
      body: typeof options.body === 'string' ? options.body : null,
      headers,
    };
  };
  const responseFrom = (answer) => {
    const decoded = atob(answer.body);
    const bytes = new Uint8Array(decoded.length);
    for (let i = 0; i < decoded.length; i++) bytes[i] = decoded.charCodeAt(i);
    return new Response(bytes, { status: answer.status, headers: answer.headers });
  };
  const of = window.fetch;
  window.fetch = function (input, init) {
    let answer = null;
    try {
      const request = hubRequest(input, init);
      if (request) answer = inv('kv_fetch', request);
    } catch {
      answer = null;
    }
    return answer ? answer.then(responseFrom) : of.apply(this, arguments);
  };

  const SHEET = [
    '.back,.qv-back,.qv-wa{display:none!important}',
    'body{padding:0!important;background:#1C1C1E!important;background-image:none!important;display:block!important;min-height:100vh}',
    '.win{width:100%!important;max-width:none!important;min-height:100vh;border-radius:0!important;box-shadow:none!important}',
    '.tb .l{display:none!important}',
    '.win{display:flex!important;flex-direction:column}',
    '.win>.body{flex:1}',
    '.qvl{cursor:pointer;display:inline-block;perspective:700px;line-height:0;vertical-align:middle}',
    '.qvl .flip{display:grid;place-items:center start;transform-style:preserve-3d}',
    '.qvl .face{grid-area:1/1;width:auto!important;max-width:none!important}',
    '.qvl .face.mark{justify-self:center;opacity:0}',
    '.qvl.qv-spin .flip{animation:qvspin .85s linear forwards}',
    '.qvl.qv-spin .word{animation:qvhideA .85s linear forwards}',
    '.qvl.qv-spin .mark{animation:qvshowA .85s linear forwards}',
    '.qvl.qv-unspin .flip{animation:qvspinBack .85s linear forwards}',
    '.qvl.qv-unspin .word{animation:qvshowB .85s linear forwards}',
    '.qvl.qv-unspin .mark{animation:qvhideB .85s linear forwards}',
    '@keyframes qvspin{from{transform:rotateY(0)}to{transform:rotateY(360deg)}}',
    '@keyframes qvspinBack{from{transform:rotateY(360deg)}to{transform:rotateY(0)}}',
    '@keyframes qvhideA{0%,24.9%{opacity:1}25%,100%{opacity:0}}',
    '@keyframes qvshowA{0%,24.9%{opacity:0}25%,100%{opacity:1}}',
    '@keyframes qvhideB{0%,74.9%{opacity:1}75%,100%{opacity:0}}',
    '@keyframes qvshowB{0%,74.9%{opacity:0}75%,100%{opacity:1}}',
  ].join('');

  // Browser and macOS wording in shown text, rewritten for the desktop program, in this order. Each
  // rule carries a word that every text it matches contains: a text without the word is not searched.
  const REWRITES = [
    [/Version 1\.0(\.[01])?(?![.\d])/g, 'Version ' + VERSION, 'Version'],
    [/(Version [0-9.]+) · (Web|Browser)\b/g, '$1 · Windows', 'Version'],
    [/Webversion[.:]\s*/g, '', 'Webversion'],
    [/ Die Mac-App [^.]*\./g, '', 'Mac-App'],
    [/in (diesem|deinem) Browser/g, 'auf diesem PC', 'Browser'],
    [/ im Browser/g, ' in der App', 'Browser'],
    [/ \(Internet oder Browser blockiert die Anfrage\)/g, ' (bitte Internet prüfen)', 'Browser'],
    [/ und Chrome oder Safari nutzen/g, '', 'Chrome'],
    [/\u00b7 Windows \u00b7 macOS/g, '\u00b7 Windows', 'macOS'],
    [/\u00b7 macOS \u00b7 Windows/g, '\u00b7 Windows', 'macOS'],
    [/^(\s*)(Web|Browser|macOS) \u00b7 (\d+\.\d+(\.\d+)?)(\s*)$/, '$1Windows \u00b7 ' + VERSION + '$5', ' \u00b7 '],
    [/Browser-Version/g, 'Windows-Version', 'Browser-Version'],
    [/\s*[^.!?\n]*Mac-App[^.!?\n]*[.!?]/g, '', 'Mac-App'],
  ];
  const rewrite = (text) =>
    REWRITES.reduce((result, [pattern, by, word]) => (result.includes(word) ? result.replace(pattern, by) : result), text);

  const desktop = () => {
    const style = document.createElement('style');
    style.textContent = SHEET;
    document.head.appendChild(style);

    for (const chip of document.querySelectorAll('.chip.b')) {
      if (chip.textContent.includes('Webversion')) chip.textContent = 'Windows \u00b7 ' + VERSION;
    }

    // Text nodes are written only when their text changes, so the observer never sees its own work.
    const fix = (node) => {
      const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        const rewritten = rewrite(text.nodeValue);
        if (rewritten !== text.nodeValue) text.nodeValue = rewritten;
      }
    };
    fix(document.body);
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node.nodeType === Node.ELEMENT_NODE) fix(node);
          else if (node.nodeType === Node.TEXT_NODE && node.parentNode) fix(node.parentNode);
        }
      }
    }).observe(document.body, { childList: true, subtree: true });

    // A page's drawn window: its red close button gives it away; its button group goes and the
    // window around it is squared to fill ours.
    const chrome = () => {
      try {
        const closeButtons = [...document.body.querySelectorAll('*')].filter(
          (element) => getComputedStyle(element).backgroundColor === 'rgb(255, 95, 87)'
            && element.getBoundingClientRect().width <= 16);
        for (const button of closeButtons) {
          const group = button.parentElement;
          if (group && group.children.length <= 4) group.style.setProperty('display', 'none', 'important');
          for (let element = button; element && element !== document.body; element = element.parentElement) {
            const look = getComputedStyle(element);
            const framed = parseFloat(look.borderTopLeftRadius) > 0 || look.boxShadow !== 'none';
            if (!framed || element.getBoundingClientRect().width <= 500) continue;
            for (const [name, value] of [['border-radius', '0'], ['box-shadow', 'none'], ['max-width', 'none'],
              ['width', '100%'], ['margin', '0']]) {
              element.style.setProperty(name, value, 'important');
            }
          }
        }
        document.body.style.setProperty('padding', '0', 'important');
        document.body.style.setProperty('margin', '0', 'important');
      } catch {
        // A page this odd keeps its chrome.
      }
    };
    chrome();
    setTimeout(chrome, 600);

    document.addEventListener('click', (event) => {
      if (!insideLogo(event)) return;
      event.preventDefault();
      event.stopPropagation();
      openExt(MAKER_SITE);
    }, true);
    logoRuleInstalled = true;

    document.addEventListener('play', (event) => {
      const started = event.target;
      if (started.tagName !== 'AUDIO' && started.tagName !== 'VIDEO') return;
      for (const media of document.querySelectorAll('audio,video')) {
        if (media !== started && !media.paused) media.pause();
      }
    }, true);

    // A header word mark near the top becomes a flip that turns to the maker's mark on hover.
    const logoSpin = () => {
      if (document.querySelector('.qvl')) return;
      const word = [...document.images].find((image) => {
        if (image.closest('.qvl,.f,footer')) return false;
        const box = image.getBoundingClientRect();
        const source = image.getAttribute('src') || '';
        return box.height > 0 && box.top < 140 && (source.includes('logo-word-white')
          || (source.startsWith('data:image') && box.width / box.height > 3.5));
      });
      if (!word) return;
      const height = word.getBoundingClientRect().height;
      const wrapper = document.createElement('span');
      wrapper.className = 'qvl';
      const flip = document.createElement('span');
      flip.className = 'flip';
      const mark = document.createElement('img');
      const source = word.getAttribute('src');
      mark.setAttribute('src', source.includes('logo-word-white')
        ? source.replace('logo-word-white', 'logo-mark-white') : '/assets/logo-mark-white.png');
      mark.alt = '';
      mark.className = 'face mark';
      mark.style.height = height * 0.72 + 'px';
      word.parentNode.insertBefore(wrapper, word);
      word.classList.add('face', 'word');
      word.style.height = height + 'px';
      flip.append(word, mark);
      wrapper.append(flip);
      wrapper.addEventListener('mouseenter', () => {
        wrapper.classList.remove('qv-unspin');
        wrapper.classList.add('qv-spin');
      });
      // Reading the width between the classes restarts the turn back from its beginning.
      wrapper.addEventListener('mouseleave', () => {
        if (!wrapper.classList.contains('qv-spin')) return;
        wrapper.classList.remove('qv-spin');
        void wrapper.offsetWidth;
        wrapper.classList.add('qv-unspin');
      });
    };
    logoSpin();
    setTimeout(logoSpin, 800);
    setTimeout(logoSpin, 2500);
    document.addEventListener('click', () => setTimeout(logoSpin, 300));
  };

  const startDesktop = () => {
    if (!window.__kelboCanvasApp) desktop();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', startDesktop);
  else startDesktop();
})();
