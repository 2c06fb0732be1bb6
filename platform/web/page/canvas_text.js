  // ---- text for the canvas ------------------------------------------------
  // A text's glyph coverage, and the cells' size (advance width x ascent +
  // descent).

  var textCanvas = null, textCtx = null, textFont = '';
  // The scratch canvas' context in the font; a size given clears the canvas
  // to that size first (which resets the context's font). The font is set
  // only when it changes: each setting parses it.
  function textContext(font, width, height) {
    if (!textCanvas) {
      textCanvas = document.createElement('canvas');
      textCtx = textCanvas.getContext('2d', {willReadFrequently: true});
    }
    if (width !== undefined) {
      textCanvas.width = width;
      textCanvas.height = height;
      textFont = '';
    }
    if (font !== textFont) {
      textCtx.font = font;
      textFont = font;
    }
    return textCtx;
  }
  function measureText(face, height, bold, text) {
    var ctx = textContext(cssFont(face, height, bold));
    var m = ctx.measureText(text);
    var ascent = Math.round(m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : height * 0.88);
    var descent = Math.round(m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : height * 0.12);
    return {width: Math.round(m.width), ascent: ascent, height: ascent + descent};
  }
  // ascent: the baseline's distance below the cells' top, as measureText
  // gave it.
  function renderText(face, height, bold, text, ascent, margin, maskWidth, maskHeight, out) {
    var ctx = textContext(cssFont(face, height, bold), maskWidth, maskHeight);
    ctx.clearRect(0, 0, maskWidth, maskHeight);
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, margin, margin + ascent);
    var alpha = ctx.getImageData(0, 0, maskWidth, maskHeight).data;
    for (var i = 0, n = maskWidth * maskHeight; i < n; ++i) out[i] = alpha[4 * i + 3];
  }
