  // ---- timers -------------------------------------------------------------
  // Tick n is due at start + n * interval on the page's clock, so late ticks
  // do not push the later ones back; ticks that are already past when the
  // page comes back (a hidden tab, a stalled machine) are dropped, as a
  // system timer coalesces them.

  function startTimer(handle, interval) {
    stopTimer(handle);
    var t = {start: performance.now(), n: 1, timeout: 0};
    timers[handle] = t;
    var schedule = function () {
      t.timeout = setTimeout(fire, Math.max(0, t.start + t.n * interval - performance.now()));
    };
    var fire = function () {
      if (timers[handle] !== t) return;
      var behind = Math.floor((performance.now() - t.start) / interval);
      t.n = Math.max(t.n + 1, behind + 1);
      schedule();
      send(handle, EV.TICK);
    };
    schedule();
  }
  function stopTimer(handle) {
    var t = timers[handle];
    if (!t) return;
    clearTimeout(t.timeout);
    delete timers[handle];
  }
