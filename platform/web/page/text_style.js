  // ---- fonts and colours --------------------------------------------------

  function cssFont(face, height, bold) {
    var list = face && face !== WINDOW_FACE ? '"' + face.replace(/"/g, '') + '", ' + FACES : FACES;
    return (bold ? 'bold ' : '') + height + 'px ' + list;
  }
  // A control's font as the layout gives it, divided by what the browser
  // multiplies every text size by (text zoom), so that the window's zoom
  // alone enlarges it.
  function showFont(el) {
    var f = el.velmoraFont;
    el.style.font = cssFont(f[0], f[1] * ownScale(el) / fontDivisor, f[2]);
  }
  // A control that shows text (a label, a button, a field) in a window that
  // is laid out larger for larger text: a minimum font size applies before
  // any zoom, so its text is set as large as it is shown, in a box zoomed
  // back by as much, whose bounds are written as large.
  function ownScale(el) {
    return el.velmoraTextBox ? textScale : 1;
  }
  function showTextBox(el) {
    el.style.zoom = textScale > 1 ? String(1 / textScale) : '';
    var b = el.velmoraBounds, k = ownScale(el);
    if (b) ['left', 'top', 'width', 'height'].forEach(function (edge, i) { if (b[i] === b[i]) el.style[edge] = b[i] * k + 'px'; });
    if (el.velmoraFont) showFont(el);
  }
  function cssColor(rgb) {  // 0xRRGGBB
    return '#' + ('00000' + rgb.toString(16)).slice(-6);
  }
