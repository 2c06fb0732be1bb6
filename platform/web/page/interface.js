  // ---- what the module calls ----------------------------------------------

  return {
    make: make,
    destroy: function (handle) {
      var el = elements[handle];
      if (!el) return;
      if (el !== clientEl) el.remove();
      elements[handle] = null;
    },
    setParent: function (handle, parent) {
      var el = elements[handle];
      if (!el || el === clientEl) return;
      if (elements[parent]) elements[parent].appendChild(el);
      else el.remove();
    },
    setBounds: function (handle, left, top, width, height) {
      var el = elements[handle];
      if (!el) return;
      if (el === clientEl) {
        // The client area holds the layout; the window around it keeps its
        // outer size, and scrolls when the layout is larger.
        clientEl.style.minWidth = width + 'px';
        clientEl.style.minHeight = height + 'px';
        return;
      }
      // Only the edges that moved are written: each write is a value to parse.
      var b = el.velmoraBounds || (el.velmoraBounds = [NaN, NaN, NaN, NaN]);
      var k = ownScale(el);
      if (b[0] !== left) el.style.left = (b[0] = left) * k + 'px';
      if (b[1] !== top) el.style.top = (b[1] = top) * k + 'px';
      if (b[2] !== width) el.style.width = (b[2] = width) * k + 'px';
      if (b[3] !== height) el.style.height = (b[3] = height) * k + 'px';
      if (el.velmoraInput) layoutTrack(el);
    },
    setText: function (handle, text) {
      var el = elements[handle];
      if (!el) return;
      if (el.tagName === 'INPUT') el.value = text;
      else if (el.velmoraText) showText(el.velmoraText, text);
      else if (el === clientEl) {
        document.title = text;
        var caption = document.getElementById('velmora-caption');
        if (caption) caption.textContent = text;
      } else if (el.getAttribute('role') === 'status') showStatus(el, text);
      else showText(el, text);
    },
    getText: function (handle) {
      var el = elements[handle];
      if (el && el.velmoraText) return el.velmoraText.textContent;
      return el && el.tagName === 'INPUT' ? el.value : '';
    },
    setFont: function (handle, face, height, rgb, bold) {
      var el = elements[handle];
      if (!el) return;
      el.velmoraFont = [face, height, bold];
      showFont(el);
      el.style.color = cssColor(rgb);
    },
    setColor: function (handle, rgb) {
      var el = elements[handle];
      if (!el) return;
      if (el.velmoraInput || el.classList.contains('updown')) return;
      el.style.backgroundColor = cssColor(rgb);
    },
    setAttribute: function (handle, name, value) {
      var el = elements[handle];
      if (!el) return;
      var target = el.velmoraInput || el;
      if (name === 'role' && value === 'spinbutton' && target.tagName === 'INPUT') target = makeSpinButton(target);
      if (name.indexOf('style-') === 0) target.style.setProperty(name.slice(6), value === null ? '' : value);
      else if (value === null) target.removeAttribute(name);
      else target.setAttribute(name, value);
    },
    setFlag: function (handle, name, on) {
      var el = elements[handle];
      if (!el) return;
      if (name === 'readonly') { el.velmoraReadOnly = !!on; showReadOnly(el); }
      else if (name === 'tabstop') (el.velmoraInput || el).tabIndex = on ? 0 : -1;
      else if (name === 'select') {
        // A spin button's number shows selected while it has the focus,
        // as a field's text does.
        if (!el.velmoraText) el.select();
        else if (document.activeElement === el) window.getSelection().selectAllChildren(el.velmoraText);
      }
      else if (el[name.replace('pressed', 'velmora')]) el[name.replace('pressed', 'velmora')].classList.toggle('pressed', !!on);
    },
    // A polite live region of its own for each element that announces,
    // inside the lesson's application and clipped to nothing, so that no
    // pixel shows it; a text said again is set anew, and heard again. It
    // is written a moment later than the message line's text that the same
    // handler set, so that the browser tells the two in that order.
    announce: function (handle, text) {
      var el = elements[handle];
      if (!el || !clientEl) return;
      var live = el.velmoraLive || (el.velmoraLive = takeLiveRegion());
      live.textContent = '';
      clearTimeout(live.velmoraSaid);
      // Emptied again once told, so that reading the page does not meet it
      // (an emptied live region says nothing).
      live.velmoraSaid = setTimeout(function () {
        live.textContent = text;
        live.velmoraSaid = setTimeout(function () { live.textContent = ''; keepSpareLiveRegion(); }, 5000);
      }, 1000);
    },
    setTabIndex: function (handle, index) {
      var el = elements[handle];
      if (el) (el.velmoraInput || el).tabIndex = index;
    },
    setRange: function (handle, min, max, frequency) {
      var el = elements[handle];
      if (!el || !el.velmoraRange) return;
      var r = el.velmoraRange;
      r.min = min; r.max = max;
      el.velmoraTicks = frequency;
      showValue(el);
      layoutTrack(el);
    },
    setValue: function (handle, value) {
      var el = elements[handle];
      if (!el || !el.velmoraRange) return;
      el.velmoraRange.value = value;
      showValue(el);
    },
    putPixels: function (handle, rgba, width, height, left, top, dirtyWidth, dirtyHeight) {
      var el = elements[handle];
      if (!el || el.tagName !== 'CANVAS') return;
      if (el.width !== width || el.height !== height) {
        el.width = width;
        el.height = height;
        el.style.width = width + 'px';
        el.style.height = height + 'px';
        placeSoon();
      }
      // A canvas in memory, not on the graphics card: the picture is only
      // ever pixels put in, and WebKitGTK (2.54) shows a card's canvas
      // smoothed at 2 device pixels to the pixel, whatever its style says.
      el.getContext('2d', {willReadFrequently: true})
        .putImageData(new ImageData(rgba, width, height), 0, 0, left, top, dirtyWidth, dirtyHeight);
      if (resampled) showResampled(el);
      if (!el.velmoraShown) {
        el.velmoraShown = true;
        performance.mark('velmora-first-picture');
      }
    },
    // The tab's icon is encoded once the window shows: it is no part of the
    // first picture.
    setIcon: function (rgba, size) {
      var pixels = new ImageData(new Uint8ClampedArray(rgba), size, size);
      setTimeout(function () {
        var canvas = document.createElement('canvas');
        canvas.width = canvas.height = size;
        canvas.getContext('2d').putImageData(pixels, 0, 0);
        var link = document.createElement('link');
        link.rel = 'icon';
        link.href = canvas.toDataURL('image/png');
        document.head.appendChild(link);
      }, 0);
    },
    show: function () {
      if (!windowEl) return;
      orderByPlace(clientEl);
      showDueTicks();
      keepSpareLiveRegion();
      windowEl.hidden = false;
      placeSoon();
      tellOpeningMessages();
    },
    focus: function (handle) {
      if (placing) pendingFocus = handle;
      else focusNow(handle);
    },
    startTimer: startTimer,
    stopTimer: stopTimer,
    showMenu: showMenu,
    showBox: showBox,
    endProgram: endProgram,
    inFrame: function () { return framed; },
    measureText: measureText,
    renderText: renderText,
  };
})();
