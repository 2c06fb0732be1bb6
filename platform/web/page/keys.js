  // ---- the keys of a control ----------------------------------------------

  // The keys and the focus of an element that takes the focus go to the
  // module; a key that it takes does nothing more in the browser (a Tab that
  // it leaves, in a frame, goes on to the host page).
  function deliverKeys(el, handle) {
    el.addEventListener('keydown', function (e) {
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
