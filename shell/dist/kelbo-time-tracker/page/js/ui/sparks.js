// Sparks around the plain main button: a slow rise, and a burst on each click.

// Read once at start: a later change of the preference reaches the style sheet, not the sparks.
const REDUCE = matchMedia('(prefers-reduced-motion: reduce)').matches;

const SPARK_COLOURS = ['#D4B5FE', '#B48AF7'];
const GLOW_COLOUR = '#B48AF7';
const GLOW_BLUR = 6;
// Radii are drawn in steps of a tenth of a pixel: one glowing dot per colour and step.
const RADIUS_STEPS = 10;
const AMBIENT_LIMIT = 26;
const BURST_SIZE = 40;

// Rises slowly from the button's bottom edge (the canvas reaches 36 px below it).
function ambientSpark(w, h) {
  return {
    x: 28 + Math.random() * Math.max(1, w - 56),
    y: h - 36,
    vx: (Math.random() - 0.5) * 0.25,
    vy: -0.25 - Math.random() * 0.55,
    life: 1,
    decay: 0.006 + Math.random() * 0.01,
    r: 0.6 + Math.random() * 1.2,
  };
}

// Flung out of the button's centre, biased upwards.
function burstSpark(w, h) {
  const angle = Math.random() * 2 * Math.PI;
  const speed = 1.5 + Math.random() * 3.5;
  return {
    x: w / 2,
    y: h / 2,
    vx: Math.cos(angle) * speed,
    vy: Math.sin(angle) * speed - 1,
    life: 1,
    decay: 0.018 + Math.random() * 0.02,
    r: 1 + Math.random() * 1.8,
  };
}

// A spark drawn once, glow and all, on a little canvas of its own: blurring a shadow for every
// spark in every frame is what the sparks cost most. The blur, like a shadow's, counts bitmap
// pixels; the dot scales with the pixel ratio.
const glowSprites = new Map();

function glowSprite(colour, r, ratio) {
  const step = Math.round(r * RADIUS_STEPS);
  const key = colour + step + '@' + ratio;
  let sprite = glowSprites.get(key);
  if (!sprite) {
    const radius = (step / RADIUS_STEPS) * ratio;
    const size = Math.ceil(2 * (radius + 2 * GLOW_BLUR));
    sprite = document.createElement('canvas');
    sprite.width = sprite.height = size;
    const g = sprite.getContext('2d');
    g.fillStyle = colour;
    g.shadowColor = GLOW_COLOUR;
    g.shadowBlur = GLOW_BLUR;
    g.beginPath();
    g.arc(size / 2, size / 2, radius, 0, 2 * Math.PI);
    g.fill();
    glowSprites.set(key, sprite);
  }
  return sprite;
}

function magic(button) {
  if (!button || button.__magic) return;
  button.__magic = true;
  const canvas = document.createElement('canvas');
  canvas.className = 'magic';
  button.prepend(canvas);
  const ctx = canvas.getContext('2d');
  const ratio = Math.min(devicePixelRatio || 1, 2);
  let w = 0;
  let h = 0;
  // The box around what the last frame drew, in CSS pixels; null when the canvas is clear.
  let drawn = null;
  // Drawing happens in CSS pixels on a bitmap of device pixels.
  const fit = () => {
    drawn = null;
    w = canvas.clientWidth;
    h = canvas.clientHeight;
    canvas.width = w * ratio;
    canvas.height = h * ratio;
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  };
  fit();
  if (window.ResizeObserver) new ResizeObserver(fit).observe(button);
  if (REDUCE) return;

  const sparks = [];
  button.addEventListener('click', () => {
    for (let i = 0; i < BURST_SIZE; i++) sparks.push(burstSpark(w, h));
  });
  const frame = () => {
    // A re-render replaced the button: this loop ends with it.
    if (!canvas.isConnected) return;
    // Nothing moves in a hidden window; the sparks go on where they were once it is seen again.
    if (document.hidden) {
      document.addEventListener('visibilitychange', () => requestAnimationFrame(frame), { once: true });
      return;
    }
    // Only the box of the last frame is cleared, and only the box of this one is drawn: the engine
    // repaints the part of the page under what changed, so a smaller box is a cheaper frame.
    if (drawn) ctx.clearRect(drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top);
    let left = Infinity;
    let top = Infinity;
    let right = -Infinity;
    let bottom = -Infinity;
    if (sparks.length < AMBIENT_LIMIT && Math.random() < 0.3) sparks.push(ambientSpark(w, h));
    for (let i = sparks.length - 1; i >= 0; i--) {
      const s = sparks[i];
      s.x += s.vx;
      s.y += s.vy;
      if (s.r > 1.5) s.vy += 0.03;
      s.life -= s.decay;
      if (s.life <= 0) {
        sparks.splice(i, 1);
        continue;
      }
      ctx.globalAlpha = s.life * 0.9;
      const sprite = glowSprite(SPARK_COLOURS[Math.random() < 0.5 ? 0 : 1], s.r, ratio);
      const size = sprite.width / ratio;
      const x = s.x - size / 2;
      const y = s.y - size / 2;
      ctx.drawImage(sprite, x, y, size, size);
      left = Math.min(left, x);
      top = Math.min(top, y);
      right = Math.max(right, x + size);
      bottom = Math.max(bottom, y + size);
    }
    ctx.globalAlpha = 1;
    // Whole pixels and one more around them: a dot between pixels tints its neighbours.
    drawn = left < right
      ? { left: Math.floor(left) - 1, top: Math.floor(top) - 1, right: Math.ceil(right) + 1, bottom: Math.ceil(bottom) + 1 }
      : null;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// The "Stopp" variant is white and stays plain.
function applyMagic() {
  for (const button of document.querySelectorAll('.mbtn:not(.stop)')) magic(button);
}
