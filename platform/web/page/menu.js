  // ---- the context menu ---------------------------------------------------

  var menuEl = null, menuReturnFocus = null;

  // A field, the time field too (no input), keeps the browser's own menu.
  function inField(e) {
    return !!(e.target && e.target.closest && e.target.closest('.edit'));
  }
  function onContextMenu(e) {
    if (inField(e)) return;  // the edit's own menu
    e.preventDefault();
    if (Date.now() < suppressContextUntil || openBoxes > 0) return;
    openContextMenu(e.clientX, e.clientY);
  }
  function openContextMenu(x, y) {
    if (!clientEl) return;
    if (x === 0 && y === 0 && document.activeElement) {  // the keyboard's menu key
      var r = document.activeElement.getBoundingClientRect();
      x = r.left + 4;
      y = r.bottom;
    }
    send(clientEl.velmoraHandle, EV.CONTEXT, Math.round(x), Math.round(y));
  }

  // A long press opens the menu on touch screens.
  function onLongPressStart(e) {
    if (e.pointerType === 'mouse' || e.isPrimary === false) return;
    if (inField(e)) return;
    var x0 = e.clientX, y0 = e.clientY, timeout = 0;
    var cancel = function () {
      clearTimeout(timeout);
      document.removeEventListener('pointermove', moved, true);
      document.removeEventListener('pointerup', cancel, true);
      document.removeEventListener('pointercancel', cancel, true);
    };
    var moved = function (ev) { if (Math.abs(ev.clientX - x0) > 10 || Math.abs(ev.clientY - y0) > 10) cancel(); };
    document.addEventListener('pointermove', moved, true);
    document.addEventListener('pointerup', cancel, true);
    document.addEventListener('pointercancel', cancel, true);
    timeout = setTimeout(function () {
      cancel();
      release();
      suppressContextUntil = Date.now() + 1000;  // the browser's own long-press menu event
      openContextMenu(x0, y0);
    }, 600);
  }

  function showMenu(handle, x, y, items) {
    closeMenu(false);
    menuReturnFocus = document.activeElement;
    menuEl = document.createElement('div');
    menuEl.className = 'menu';
    menuEl.setAttribute('role', 'menu');
    items.forEach(function (item, index) {
      var it = document.createElement('div');
      it.className = 'menuitem';
      it.tabIndex = -1;
      it.setAttribute('role', 'menuitemcheckbox');
      it.setAttribute('aria-checked', item.checked ? 'true' : 'false');
      it.textContent = item.caption;
      var choose = function () {
        closeMenu(true);
        send(handle, EV.MENU, index);
      };
      it.addEventListener('click', choose);
      it.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); choose(); }
        else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          e.preventDefault();
          var all = menuEl.querySelectorAll('.menuitem');
          var next = (index + (e.key === 'ArrowDown' ? 1 : all.length - 1)) % all.length;
          all[next].focus();
        }
      });
      menuEl.appendChild(it);
    });
    menuEl.addEventListener('keydown', function (e) {
      if (e.key === 'Escape' || e.key === 'Tab') { e.preventDefault(); closeMenu(true); }
    });
    menuEl.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.body.appendChild(menuEl);
    // Drawn over the page where the window's scale and scrolling cannot
    // clip it, but inside the lesson's application for assistive
    // technology, which would take a menu outside it for another document.
    menuEl.id = 'velmora-menu';
    if (clientEl) clientEl.setAttribute('aria-owns', menuEl.id);
    // Keep the menu on the page.
    var w = menuEl.offsetWidth, h = menuEl.offsetHeight;
    var maxX = document.documentElement.clientWidth - w, maxY = document.documentElement.clientHeight - h;
    menuEl.style.left = (window.scrollX + Math.max(0, Math.min(x, maxX))) + 'px';
    menuEl.style.top = (window.scrollY + Math.max(0, Math.min(y, maxY))) + 'px';
    var first = menuEl.querySelector('.menuitem');
    if (first) first.focus();
    setTimeout(function () { document.addEventListener('pointerdown', outsideMenu, true); }, 0);
  }
  function outsideMenu(e) {
    if (menuEl && !menuEl.contains(e.target)) closeMenu(true);
  }
  function closeMenu(restoreFocus) {
    document.removeEventListener('pointerdown', outsideMenu, true);
    if (!menuEl) return;
    if (clientEl) clientEl.removeAttribute('aria-owns');
    menuEl.remove();
    menuEl = null;
    if (restoreFocus && menuReturnFocus && menuReturnFocus.focus) menuReturnFocus.focus();
    menuReturnFocus = null;
  }
