  // ---- the end of the program ---------------------------------------------
  // Closing the main form ends the program: the timers stop, the window goes,
  // and the page says that the program has ended. Then it tries to close
  // itself, which browsers allow only for pages that a script opened.

  function endProgram() {
    if (ended) return;
    ended = true;
    Object.keys(timers).forEach(stopTimer);
    release();
    closeMenu(false);
    if (windowEl) windowEl.remove();
    windowEl = clientEl = null;
    if (openBoxes === 0) showEnded();
  }
  // A screen reader reads the page in the order of its elements: the
  // controls go in the order that the eye reads them, row by row from the
  // top and left to right in a row (the task first), wherever the layout
  // made them. The keyboard's order is the module's tab order.
  function orderByPlace(parent) {
    var kids = Array.prototype.filter.call(parent.children, function (el) { return el.velmoraHandle !== undefined; });
    // Each place read once (setBounds keeps it), not parsed from the style
    // at every comparison.
    var places = kids.map(function (el, index) {
      var b = el.velmoraBounds;
      return {el: el, index: index, top: b ? b[1] : parseFloat(el.style.top) || 0,
              left: b ? b[0] : parseFloat(el.style.left) || 0};
    });
    places.sort(function (p, q) {
      // One row: tops within a few pixels of each other.
      return Math.abs(p.top - q.top) > 4 ? p.top - q.top : p.left - q.left;
    });
    // The elements move only where the order changes: a move is a removal
    // and an insertion for the page and its accessibility tree.
    var inOrder = places.every(function (p, i) { return p.index === i; });
    places.forEach(function (p) {
      if (!inOrder) parent.appendChild(p.el);
      orderByPlace(p.el);
    });
  }

  function showEnded() {
    var note = document.getElementById('velmora-ended');
    if (!note || !note.hidden) return;
    note.hidden = false;
    document.title = 'Velmora';
    // Only a tab that a script opened is closed; any other stays, saying
    // that the program ended, as a browser would close it from a link's
    // tab or the only window too.
    if (window.opener) {
      try { window.close(); } catch (e) { /* the page stays, saying that the program ended */ }
    }
  }
