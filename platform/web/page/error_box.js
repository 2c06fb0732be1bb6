  // ---- the error box ------------------------------------------------------
  // A modal dialog: the rest of the page takes no input while it is open,
  // timers go on, and the focus goes back where it was when it closes.

  var boxCount = 0;
  function showBox(caption, text) {
    release();
    closeMenu(false);
    var id = ++boxCount;
    var before = document.activeElement;
    var dialog = document.createElement('dialog');
    dialog.className = 'msgbox';
    dialog.setAttribute('role', 'alertdialog');
    dialog.setAttribute('aria-labelledby', 'velmora-box-caption-' + id);
    dialog.setAttribute('aria-describedby', 'velmora-box-text-' + id);
    dialog.innerHTML = '<div class="titlebar"><span class="caption"></span></div>' +
        '<div class="body"><span class="icon" aria-hidden="true">×</span><p class="text"></p></div>' +
        '<div class="buttons"><button type="button" class="button ok">OK</button></div>';
    var cap = dialog.querySelector('.caption'), txt = dialog.querySelector('.text');
    cap.id = 'velmora-box-caption-' + id;
    txt.id = 'velmora-box-text-' + id;
    cap.textContent = caption;
    txt.textContent = text;
    var ok = dialog.querySelector('.ok');
    var closed = false;
    var close = function () {
      if (closed) return;
      closed = true;
      if (dialog.open) dialog.close();
      dialog.remove();
      --openBoxes;
      if (before && before.focus && document.contains(before)) before.focus();
      if (ended) showEnded();
    };
    ok.addEventListener('click', close);
    // Enter presses OK wherever the focus is in the box, Escape closes it; a
    // click beside the box leaves the focus on OK.
    dialog.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') { e.preventDefault(); close(); }
    });
    dialog.addEventListener('cancel', function (e) { e.preventDefault(); close(); });
    dialog.addEventListener('pointerdown', function (e) {
      if (e.target === dialog || !dialog.contains(e.target)) e.preventDefault();
    });
    document.body.appendChild(dialog);
    ++openBoxes;
    if (dialog.showModal) dialog.showModal();
    else dialog.setAttribute('open', '');
    ok.focus();
  }
