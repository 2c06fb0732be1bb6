  // ---- keyboard or pointer --------------------------------------------------

  // Tab and Shift+Tab go to the module, which moves the focus through the
  // window's controls in tab order, as in the desktop window, instead of
  // leaving for the browser's own bar. From outside the window's controls
  // the window itself takes the key.
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Tab') {
      keyboardFocus = true;
      if (openBoxes > 0 || menuEl) {
        // the dialog's and the menu's own
      } else if (!clientEl || !clientEl.contains(document.activeElement) || document.activeElement === clientEl) {
        if (clientEl && send(clientEl.velmoraHandle, EV.KEYDOWN, KEYS.Tab, shiftOf(e))) e.preventDefault();
      }
    }
    if (e.key === 'Escape' && menuEl) closeMenu(true);
  }, true);
  document.addEventListener('pointerdown', function () { keyboardFocus = false; }, true);
  // The focus that comes back into a frame comes from the keyboard unless
  // a pointer brings it, whose press comes first.
  window.addEventListener('blur', function () { if (framed) keyboardFocus = true; });
  window.addEventListener('resize', place);
  // Served from the folder that ./dev web writes (its index.html names its
  // service worker), the page keeps itself for offline use; the single file
  // and file:// register nothing.
  var worker = document.querySelector('meta[name=velmora-worker]');
  // Where no worker is allowed (a sandboxed frame, whose origin is opaque,
  // throws on reading navigator.serviceWorker at all; a frame of another
  // site may refuse the registration) the lesson runs as before, online.
  try {
    if (worker && /^https?:$/.test(location.protocol) && 'serviceWorker' in navigator && navigator.serviceWorker)
      navigator.serviceWorker.register(worker.content).catch(function () { /* the lesson runs online */ });
  } catch (e) { /* no worker here */ }
  window.addEventListener('languagechange', function () { send(0, EV.LOCALE); });
  watchRatio();
