  // ---- texts and the message line -----------------------------------------

  // An element's text: its one text node takes the new characters (a tick's
  // time), rather than a new node in place of the old one.
  function showText(el, text) {
    var node = el.firstChild;
    if (node && node === el.lastChild && node.nodeType === 3) {
      if (node.data !== text) node.data = text;
    } else {
      el.textContent = text;
    }
  }

  // A message line: a screen reader reads a status bar by its name alone
  // (browse mode), so the line is named by its message, but only once the
  // message has been told: named while its text changes, it is told twice.
  // The old name is blanked, not taken away: Chromium tells no name that
  // goes, and Orca 48 would say the old message before the new one.
  function showStatus(el, text) {
    clearTimeout(el.velmoraNameLater);
    if (el.hasAttribute('aria-label')) el.setAttribute('aria-label', '\u00a0');
    showText(el, text);
    el.velmoraNameLater = setTimeout(function () { if (text) el.setAttribute('aria-label', text); }, 3000);
  }

  // The announcements' live regions. One stands ready, empty, in the window
  // from the start, and the next is made once a region has been told and
  // emptied again: a region added in the same moment as a message line's
  // new text hides that text from Orca 48, which in Firefox takes a text
  // inserted in the document so soon after another for the same change.
  var spareLive = null;
  function makeLiveRegion() {
    var live = document.createElement('div');
    live.className = 'announcement';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-atomic', 'true');
    ['position:absolute', 'left:0', 'top:0', 'width:1px', 'height:1px', 'overflow:hidden', 'white-space:nowrap',
     'clip-path:inset(50%)', 'pointer-events:none'].forEach(function (rule) {
      var colon = rule.indexOf(':');
      live.style.setProperty(rule.slice(0, colon), rule.slice(colon + 1));
    });
    clientEl.appendChild(live);
    return live;
  }
  function keepSpareLiveRegion() {
    if (!spareLive && clientEl && !ended) spareLive = makeLiveRegion();
  }
  function takeLiveRegion() {
    var live = spareLive || makeLiveRegion();
    spareLive = null;
    return live;
  }

  // A message line's text that was there before the window showed is no
  // change to every browser: Firefox says nothing of it, and Chromium tells
  // it in the same moment as its word that the document has loaded, which a
  // screen reader (Orca 48) takes for a change while the document still
  // loads and leaves unsaid. Until a moment after the window shows, the
  // message lines are therefore hidden from assistive technology; Chromium
  // tells the text as it comes into view. Half a second later the text goes
  // in once more as a new text of the same words, which Firefox tells as
  // the live region's change, and Chromium, whose text stays the same, not
  // (Orca 48 takes no second text from Firefox within a tenth of a second
  // of the line's coming into view). Nothing that is drawn changes.
  function tellOpeningMessages() {
    var lines = clientEl.querySelectorAll('[role="status"]');
    Array.prototype.forEach.call(lines, function (el) { el.setAttribute('aria-hidden', 'true'); });
    setTimeout(function () {
      Array.prototype.forEach.call(lines, function (el) { el.removeAttribute('aria-hidden'); });
      setTimeout(function () {
        if (!clientEl || ended) return;
        Array.prototype.forEach.call(lines, function (el) {
          var text = el.textContent;
          if (!text || !el.firstChild) return;
          el.replaceChild(document.createTextNode(text), el.firstChild);
          showStatus(el, text);
        });
      }, 500);
    }, 1000);
  }
