  // ---- the window ---------------------------------------------------------

  // The window fits the viewport as the page would have it at 100 % zoom:
  // where that viewport is smaller than the window, the whole window is
  // scaled down uniformly (never cropped); otherwise it is shown 1:1,
  // centred, and placed so that the canvas starts on a device pixel, or its
  // pixels would be resampled. Browser zoom enlarges it as it enlarges any
  // page, and the page scrolls where it no longer fits. Where the browser
  // makes text larger than the layout's (a minimum font size, text-only
  // zoom, a larger default font), the whole window is laid out larger by
  // the same factor (CSS zoom), so every text keeps inside its box. The
  // browser's pinch zoom enlarges the visual viewport only and leaves this
  // as it is.
  var scale = 1;
  // While the module builds the window, placing it (which reads the layout)
  // and the first focus (which updates it) wait for the frame that shows
  // it, so that the browser lays the new window out once, not at every
  // read between the module's writes.
  var placing = 0, pendingFocus = 0;
  function placeSoon() {
    if (placing) return;
    placing = requestAnimationFrame(function () {
      placing = 0;
      place();
      var handle = pendingFocus;
      pendingFocus = 0;
      // The first focus leaves the page at its top (the task), however
      // far down the slider lies in a zoomed window.
      if (handle) focusNow(handle, true);
    });
  }
  // Inside a frame the host page keeps its focus: the program moves the
  // focus only once the pupil has come into the frame.
  var framed = (function () {
    try { return window.self !== window.top; } catch (e) { return true; }
  })();
  function focusNow(handle, atLoad) {
    var el = elements[handle];
    if (!el || (framed && !document.hasFocus())) return;
    (el.velmoraInput || el).focus(atLoad ? {preventScroll: true} : undefined);
  }

  // Browser zoom. Chromium gives the window's outer width unzoomed, so outer
  // over inner width is the zoom (one of its steps, if above 1: the device's
  // own ratio then stays at least 1, which a side panel or an emulated
  // device would break; a window zoomed out fits as it is).
  // Firefox zooms every length it gives, the screen's too: there the zoom
  // is the change of the device pixel ratio since the page opened, on a
  // screen of the same device pixels.
  var ZOOM_STEPS = [0.25, 1 / 3, 0.5, 2 / 3, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5];
  var opened = null;
  function browserZoom() {
    var dpr = window.devicePixelRatio || 1, zoom = 1;
    if (!framed && window.outerWidth > 0 && window.innerWidth > 0) {
      var r = window.outerWidth / window.innerWidth;
      if (r > 1.05) {
        var step = ZOOM_STEPS.reduce(function (a, b) { return Math.abs(b - r) < Math.abs(a - r) ? b : a; });
        if (dpr / step > 0.99) zoom = step;
      }
    }
    var device = [screen.width * dpr, screen.height * dpr];
    if (!opened || zoom !== 1) {
      opened = {ratio: dpr / zoom, device: device};
    } else if (Math.abs(device[0] - opened.device[0]) <= 2 * dpr && Math.abs(device[1] - opened.device[1]) <= 2 * dpr) {
      zoom = dpr / opened.ratio;
    } else {
      opened = {ratio: dpr, device: device};
    }
    return zoom;
  }

  // How much larger than the layout's the browser sets text: a reference
  // text on the page against the same text on a canvas, which no minimum
  // size and no text zoom touch (the module measures the layout's texts
  // there too). small: a 12 px text (a minimum font size); medium: the
  // default size (a larger default font); large: a 96 px text, which only
  // a factor on every size (Firefox's text zoom) enlarges.
  var textProbe = null, textScale = 1, fontDivisor = 1;
  var zoomable = !!(window.CSS && CSS.supports && CSS.supports('zoom', '2'));
  var PROBE_TEXT = '【課題】斜面';
  function probeText() {
    if (!textProbe) {
      textProbe = document.createElement('div');
      textProbe.setAttribute('aria-hidden', 'true');
      // (No room on the page: a small frame does not scroll for it.)
      textProbe.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;overflow:hidden;visibility:hidden;' +
                                'pointer-events:none';
      textProbe.innerHTML = '<span></span><span></span><span></span>';
      ['12px', 'medium', '96px'].forEach(function (size, i) {
        var span = textProbe.children[i];
        span.style.cssText = 'display:block;width:max-content;white-space:pre;line-height:normal';
        span.style.font = size + ' ' + FACES;
        span.textContent = PROBE_TEXT;
      });
      document.body.appendChild(textProbe);
      // A change of the browser's text settings resizes the reference.
      if (window.ResizeObserver) {
        var watch = new ResizeObserver(function () { if (windowEl) place(); });
        Array.prototype.forEach.call(textProbe.children, function (span) { watch.observe(span); });
      }
    }
    var spans = textProbe.querySelectorAll('span');
    var ratio = function (span, px) {
      var ctx = textContext(cssFont(WINDOW_FACE, px, false));
      var want = ctx.measureText(PROBE_TEXT).width;
      return want > 0 ? span.getBoundingClientRect().width / want : 1;
    };
    var small = ratio(spans[0], 12), byDefault = ratio(spans[1], 16), large = ratio(spans[2], 96);
    var scaleUp = Math.max(1, small, byDefault);
    // A browser without CSS zoom (Firefox before 126) shows the window as
    // the layout has it, as before.
    if (!zoomable) return {scale: 1, divisor: 1};
    return {scale: scaleUp < 1.02 ? 1 : scaleUp, divisor: large > 1.02 ? large : 1};
  }

  var natural = null;  // the window's own size, unscaled
  function place() {
    if (!windowEl) return;
    if (!natural) natural = [windowEl.offsetWidth, windowEl.offsetHeight];
    var dpr = window.devicePixelRatio || 1;
    var viewW = document.documentElement.clientWidth, viewH = document.documentElement.clientHeight;
    var w = natural[0], h = natural[1];
    var text = probeText();
    if (text.divisor !== fontDivisor) {
      fontDivisor = text.divisor;
      windowEl.style.setProperty('--velmora-text', String(1 / fontDivisor));
      elements.forEach(function (el) { if (el && el.velmoraFont) showFont(el); });
    }
    if (text.scale !== textScale) {
      textScale = text.scale;
      windowEl.style.setProperty('--velmora-k', String(textScale));
      windowEl.classList.toggle('velmora-larger', textScale > 1);
      elements.forEach(function (el) { if (el && el.velmoraTextBox) showTextBox(el); });
    }
    // The viewport as 100 % zoom would have it (without the scroll bars
    // that a zoomed window brings).
    var zoom = browserZoom();
    var fullW = (zoom === 1 ? viewW : window.innerWidth) * zoom, fullH = (zoom === 1 ? viewH : window.innerHeight) * zoom;
    var fit = w > 0 && h > 0 ? Math.min(1, fullW / w, fullH / h) : 1;
    scale = textScale > 1 ? textScale : fit;
    windowEl.style.zoom = textScale > 1 ? String(textScale) : '';
    windowEl.style.transform = textScale === 1 && fit < 1 ? 'scale(' + fit + ')' : '';
    // A finger's 24 x 24 CSS pixels at any scale (page.html).
    windowEl.style.setProperty('--velmora-finger', (24 / Math.min(1, scale)) + 'px');
    // The picture's pixels stay blocks of device pixels where each has at
    // least one (solid and even at a whole ratio, a pixel wider here and
    // there at any other); with fewer device pixels than the picture has,
    // blocks would drop whole rows of its labels, so it is resampled
    // smoothly instead (see showResampled).
    resampled = scale * dpr < 1 - 1e-6;
    Array.prototype.forEach.call(windowEl.querySelectorAll('canvas.image'), showResampled);
    // Positions of a zoomed element are in its own zoomed pixels.
    var own = textScale > 1 ? textScale : 1;
    var left = Math.max(0, Math.floor((viewW - w * scale) / 2));
    var top = Math.max(0, Math.floor((viewH - h * scale) / 2));
    windowEl.style.left = left / own + 'px';
    windowEl.style.top = top / own + 'px';
    var canvas = windowEl.querySelector('canvas');
    if (canvas && scale >= 1) {
      var r = canvas.getBoundingClientRect();
      var dx = Math.round(r.left * dpr) / dpr - r.left, dy = Math.round(r.top * dpr) / dpr - r.top;
      windowEl.style.left = (left + dx) / own + 'px';
      windowEl.style.top = (top + dy) / own + 'px';
    }
  }
  // Below one device pixel per pixel the picture is shown through a second
  // canvas of the device's size, drawn from the first with the 2D context's
  // smoothing: every engine then maps it 1:1 onto the screen (WebKit would
  // sample the scaled picture to the nearest pixel whatever its style says).
  // The first canvas stays the picture, unscaled, under it.
  var resampled = false;
  function showResampled(canvas) {
    var view = canvas.velmoraView;
    if (!resampled || !canvas.width) {
      if (view) view.hidden = true;
      canvas.style.visibility = '';
      return;
    }
    if (!view) {
      view = canvas.velmoraView = document.createElement('canvas');
      view.className = 'image-view';
      view.setAttribute('aria-hidden', 'true');
      canvas.parentElement.insertBefore(view, canvas.nextSibling);
    }
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.width * scale * dpr)), h = Math.max(1, Math.round(canvas.height * scale * dpr));
    if (view.width !== w || view.height !== h) {
      view.width = w;
      view.height = h;
    }
    ['left', 'top', 'width', 'height'].forEach(function (k) { view.style[k] = canvas.style[k]; });
    var ctx = view.getContext('2d');
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(canvas, 0, 0, w, h);
    view.hidden = false;
    canvas.style.visibility = 'hidden';
  }
  // A pointer's offset from an element's left edge in the window's own
  // pixels, at any scale.
  function offsetX(e, el) {
    return (e.clientX - el.getBoundingClientRect().left) / scale;
  }
  function watchRatio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var again = function () { place(); watchRatio(); };
    if (query.addEventListener) query.addEventListener('change', again, {once: true});
  }
