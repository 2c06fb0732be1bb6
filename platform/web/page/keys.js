  // ---- the keys of a control ----------------------------------------------

  // The keys and the focus of an element that takes the focus go to the
  // module; a key that it takes does nothing more in the browser.
  function deliverKeys(el, handle) {
    el.addEventListener('keydown', function (e) {
      if (leavesFrame(el, e)) {
        el.velmoraKeyLeft = true;
        return;
      }
      var taken = send(handle, EV.KEYDOWN, KEYS[e.key] || 0, shiftOf(e));
      if (taken) e.preventDefault();
      el.velmoraKeyLeft = !taken;
    });
    el.addEventListener('keyup', function (e) {
      el.velmoraKeyLeft = false;
      if (send(handle, EV.KEYUP, KEYS[e.key] || 0, shiftOf(e))) e.preventDefault();
    });
    el.addEventListener('focus', function () { send(handle, EV.FOCUS, keyboardFocus ? 1 : 0); });
    el.addEventListener('blur', function () { send(handle, EV.BLUR); });
  }

  // In a frame, Tab on the last control of the tab order and Shift+Tab on
  // the first are the browser's: the focus goes on to the host page, which
  // the frame must not keep from the keyboard. Stand-alone, the window
  // keeps its own cycle, as on the desktop.
  function leavesFrame(el, e) {
    if (!framed || e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || !clientEl) return false;
    var stops = Array.prototype.filter.call(clientEl.querySelectorAll('[tabindex]'), function (s) {
      return s.tabIndex > 0 && !s.disabled && s.getClientRects().length > 0;
    }).sort(function (a, b) { return a.tabIndex - b.tabIndex; });
    return stops.length > 0 && el === stops[e.shiftKey ? 0 : stops.length - 1];
  }
