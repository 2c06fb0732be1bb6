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
  function showStatus(el, text) {
    clearTimeout(el.velmoraNameLater);
    el.removeAttribute('aria-label');
    showText(el, text);
    el.velmoraNameLater = setTimeout(function () { if (text) el.setAttribute('aria-label', text); }, 3000);
  }

  // A message line's text that was there before the window showed is no
  // change to every browser: Firefox says nothing of it. A moment after the
  // window shows, the text goes in once more as a new text of the same
  // words, which every browser tells as the live region's change; nothing
  // that is drawn changes.
  function tellOpeningMessages() {
    setTimeout(function () {
      if (!clientEl || ended) return;
      Array.prototype.forEach.call(clientEl.querySelectorAll('[role="status"]'), function (el) {
        var text = el.textContent;
        if (!text) return;
        el.replaceChild(document.createTextNode(text), el.firstChild);
        showStatus(el, text);
      });
    }, 1000);
  }
