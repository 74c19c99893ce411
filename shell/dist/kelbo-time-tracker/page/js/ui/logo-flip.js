// The logo in the top bar turns to its mark while the pointer is over it and back when it leaves.

// The spin class comes off and the layout is read before the turn-back class goes on, so the turn
// back always starts from its beginning.
function bindLogoFlip() {
  const wrap = $('#qvl');
  wrap.addEventListener('mouseenter', () => {
    wrap.classList.remove('qv-unspin');
    wrap.classList.add('qv-spin');
  });
  wrap.addEventListener('mouseleave', () => {
    if (!wrap.classList.contains('qv-spin')) return;
    wrap.classList.remove('qv-spin');
    void wrap.offsetWidth;
    wrap.classList.add('qv-unspin');
  });
}
