// The page's side of the web binding: the DOM elements that show the
// controls, the timers, the context menu, the error box and the end of the
// program. The module calls the functions of VelmoraPage through the imports
// in dom_library.js; every user action goes back to the module as one call
// of _velmora_event(handle, kind, a, b), which says whether the module took
// it, after which the module copies the pictures that changed. What a key
// does, where the focus goes, how a slider steps and a spinner repeats is
// the module's: the page only translates the browser's events.
//
// Nothing is stored (no cookies, no storage) and nothing is fetched.

var VelmoraPage = (function () {
  'use strict';

  // Event kinds, as dom.h numbers them.
  var EV = {CLICK: 1, SCROLL: 2, STEP: 3, RELEASE: 4, TICK: 5, CONTEXT: 6, MENU: 7, LOCALE: 8,
            KEYDOWN: 9, KEYUP: 10, FOCUS: 11, BLUR: 12, PRESS: 13, EDITED: 14};
  // Keys, modifiers and scroll codes, as platform/peer.h and track_bar.h number them.
  var KEYS = {ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, PageUp: 5, PageDown: 6, Home: 7, End: 8,
              Tab: 9, Enter: 10, ' ': 11};
  var SC = {PAGE_UP: 2, PAGE_DOWN: 3, TRACK: 6, END_SCROLL: 7};
  var KIND = ['form', 'panel', 'label', 'image', 'trackbar', 'button', 'edit', 'updown'];

  // The window's face, embedded in the page (the layout's face is drawn
  // with it everywhere, so every device sets the texts alike), then the
  // Japanese UI fonts of the devices that pupils use for any character that
  // the embedded subset does not hold.
  var WINDOW_FACE = 'ＭＳ Ｐゴシック';
  var FACES = '"Velmora Gothic", "IPAPGothic", "Noto Sans CJK JP", "Hiragino Kaku Gothic ProN", ' +
              '"Hiragino Sans", "Yu Gothic UI", "Meiryo", sans-serif';

  var elements = [null];   // handle -> element
  var timers = {};          // handle -> {timeout}
  var windowEl = null, clientEl = null;
  var ended = false;
  var openBoxes = 0;
  var keyboardFocus = false;  // the last focus came from the keyboard
  var heldRepeat = null;      // the held track page
  var suppressContextUntil = 0;

  function send(handle, kind, a, b) {
    if (ended) return false;
    return _velmora_event(handle, kind, a || 0, b || 0) !== 0;
  }
  function shiftOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) | (e.repeat ? 16 : 0);
  }
  // The keys and the focus of an element that takes the focus go to the
  // module; a key that it takes does nothing more in the browser.
  function deliverKeys(el, handle) {
    el.addEventListener('keydown', function (e) {
      if (leavesFrame(el, e)) {
        el.velmoraKeyLeft = true;
        return;
      }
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

  // In a frame, Tab on the last control of the tab order and Shift+Tab on
  // the first are the browser's: the focus goes on to the host page, which
  // the frame must not keep from the keyboard. Stand-alone, the window
  // keeps its own cycle, as on the desktop.
  function leavesFrame(el, e) {
    if (!framed || e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || !clientEl) return false;
    var stops = Array.prototype.filter.call(clientEl.querySelectorAll('[tabindex]'), function (s) {
      return s.tabIndex > 0 && !s.disabled && s.getClientRects().length > 0;
    }).sort(function (a, b) { return a.tabIndex - b.tabIndex; });
    return stops.length > 0 && el === stops[e.shiftKey ? 0 : stops.length - 1];
  }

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

  // ---- elements -----------------------------------------------------------

  function make(kind, parent) {
    var el;
    switch (KIND[kind]) {
      case 'form':
        windowEl = document.getElementById('velmora-window');
        clientEl = document.getElementById('velmora-client');
        el = clientEl;
        el.addEventListener('contextmenu', onContextMenu);
        el.addEventListener('pointerdown', onLongPressStart);
        break;
      case 'panel':
        el = document.createElement('div');
        el.className = 'panel';
        el.setAttribute('role', 'group');
        break;
      case 'label':
        el = document.createElement('span');
        el.className = 'label';
        break;
      case 'image':
        el = document.createElement('canvas');
        el.className = 'image';
        el.setAttribute('role', 'img');
        el.width = 0;
        el.height = 0;
        break;
      case 'trackbar':
        el = makeTrackBar();
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'button';
        break;
      case 'edit':
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'edit';
        el.velmoraReadOnly = true;
        showReadOnly(el);
        el.spellcheck = false;
        el.setAttribute('autocomplete', 'off');
        break;
      case 'updown':
        el = makeUpDown();
        break;
    }
    var handle = elements.length;
    elements.push(el);
    el.velmoraHandle = handle;
    if (KIND[kind] === 'label' || KIND[kind] === 'button' || KIND[kind] === 'edit') {
      el.velmoraTextBox = true;
      if (textScale > 1) el.style.zoom = String(1 / textScale);
    }
    if (el !== clientEl) {
      el.id = 'velmora-' + handle;
      if (elements[parent]) elements[parent].appendChild(el);
      wire(el, KIND[kind], handle);
    }
    return handle;
  }

  // Read-only as assistive technology should hear it: a plain field is a
  // read-only input.
  function showReadOnly(el) {
    if (el.tagName === 'INPUT') el.readOnly = !!el.velmoraReadOnly;
  }

  // A spin button is no text field: its value is the pupil's to change (Up
  // and Down), its text is never typed. As an input, Chromium gives its
  // text as its value text, which Orca reads before aria-valuetext (the
  // number without its unit), and a read-only input is reported as not
  // enabled ("unavailable"). The field becomes an element that takes the
  // focus and no text at all: its value text, with the unit, is what is
  // read, and the number it shows is hidden from assistive technology.
  // It looks as the input did (page.html).
  function makeSpinButton(input) {
    var el = document.createElement('div');
    el.className = input.className + ' spin';
    el.id = input.id;
    el.style.cssText = input.style.cssText;
    el.velmoraBounds = input.velmoraBounds;
    el.velmoraFont = input.velmoraFont;
    el.velmoraTextBox = input.velmoraTextBox;
    Array.prototype.forEach.call(input.attributes, function (a) {
      if (a.name.indexOf('aria-') === 0) el.setAttribute(a.name, a.value);
    });
    el.tabIndex = input.tabIndex;
    var text = document.createElement('span');
    text.setAttribute('aria-hidden', 'true');
    text.textContent = input.value;
    el.appendChild(text);
    el.velmoraText = text;
    el.velmoraHandle = input.velmoraHandle;
    el.velmoraReadOnly = input.velmoraReadOnly;
    var focused = document.activeElement === input;
    input.replaceWith(el);
    elements[el.velmoraHandle] = el;
    deliverKeys(el, el.velmoraHandle);
    if (focused) el.focus();
    return el;
  }

  function wire(el, kind, handle) {
    if (kind === 'button') {
      el.addEventListener('click', function () { send(handle, EV.CLICK); });
      deliverKeys(el, handle);
    } else if (kind === 'edit') {
      el.addEventListener('input', function () { send(handle, EV.EDITED); });
      deliverKeys(el, handle);
    } else if (kind === 'trackbar') {
      deliverKeys(el.velmoraInput, handle);
    }
  }

  // A spinner: two native buttons, out of the tab order. The module holds
  // an arrow from the pointer's press to its release and repeats it, and
  // says which arrow shows pressed.
  function makeUpDown() {
    var box = document.createElement('div');
    box.className = 'updown';
    box.setAttribute('role', 'group');
    [['next', '増やす', 0], ['prev', '減らす', 1]].forEach(function (arrow) {
      var b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.className = 'arrow ' + (arrow[0] === 'next' ? 'up' : 'down');
      b.setAttribute('aria-label', arrow[1]);
      b.addEventListener('pointerdown', function (e) {
        if (e.button !== 0) return;
        e.preventDefault();
        b.setPointerCapture(e.pointerId);
        send(box.velmoraHandle, EV.PRESS, arrow[2]);
      });
      ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
        b.addEventListener(type, function () { send(box.velmoraHandle, EV.RELEASE); });
      });
      // A screen reader's or the keyboard's activation: one step.
      b.addEventListener('click', function (e) { if (e.detail === 0) send(box.velmoraHandle, EV.STEP, arrow[2]); });
      box['velmora-' + arrow[0]] = b;
      box.appendChild(b);
    });
    return box;
  }

  var kRepeatDelay = 400, kRepeatPeriod = 100;
  function hold(step, done) {
    release();
    var state = {done: done, timeout: 0};
    heldRepeat = state;
    step();
    var again = function (delay) {
      state.timeout = setTimeout(function () {
        if (heldRepeat !== state) return;
        if (step() === false) return release();
        again(kRepeatPeriod);
      }, delay);
    };
    if (heldRepeat === state) again(kRepeatDelay);
  }
  function release() {
    var state = heldRepeat;
    heldRepeat = null;
    if (!state) return;
    clearTimeout(state.timeout);
    if (state.done) state.done();
  }

  // ---- the slider ---------------------------------------------------------
  // A native range input gives the role, the value and the name. The module
  // takes its keys and steps it; the page tells it where the pointer drags
  // the thumb to, the page steps of a press beside the thumb (repeated until
  // the thumb reaches the pointer), and the release.

  var THUMB = 11;  // pixels; the thumb's centre column is its sixth

  function makeTrackBar() {
    var wrap = document.createElement('div');
    wrap.className = 'trackbar';
    var input = document.createElement('input');
    input.type = 'range';
    input.step = '1';
    wrap.appendChild(input);
    wrap.velmoraInput = input;
    wrap.velmoraRange = {min: 0, max: 10, value: 0};
    var scroll = function (code, v) { send(wrap.velmoraHandle, EV.SCROLL, code, v); };
    // Changes that come neither by key nor by pointer: assistive technology.
    // A key that the module left to the browser (with Ctrl, Alt or Meta)
    // does not step the range input on its own either.
    input.addEventListener('input', function () {
      if (input.velmoraKeyLeft) return showValue(wrap);
      var v = Number(input.value);
      if (v === wrap.velmoraRange.value) return;
      scroll(SC.TRACK, v);
      scroll(SC.END_SCROLL);
    });
    // The whole control answers the pointer, as the desktop's slider does:
    // its 41 pixels, not only the drawn track's 20, are a finger's height
    // at every scale.
    wrap.addEventListener('pointerdown', function (e) {
      if (e.button !== 0) return;
      e.preventDefault();
      input.focus();
      input.setPointerCapture(e.pointerId);
      var r = wrap.velmoraRange;
      var x = offsetX(e, input);
      var thumbLeft = thumbOffset(wrap, r.value);
      if (x >= thumbLeft && x < thumbLeft + THUMB) {
        var grab = x - thumbLeft;
        input.velmoraDrag = function (ev) {
          var px = offsetX(ev, input) - grab;
          scroll(SC.TRACK, valueAt(wrap, px));
        };
        return;
      }
      // Beside the thumb: page towards the pointer while the button is held,
      // until the thumb reaches it.
      var towards = x < thumbLeft ? -1 : 1;
      input.velmoraDrag = function (ev) { x = offsetX(ev, input); };
      hold(function () {
        var left = thumbOffset(wrap, r.value);
        if ((towards < 0 && x >= left) || (towards > 0 && x < left + THUMB)) return false;
        scroll(towards < 0 ? SC.PAGE_DOWN : SC.PAGE_UP);
      }, null);
    });
    input.addEventListener('pointermove', function (e) {
      if (input.velmoraDrag) input.velmoraDrag(e);
    });
    var end = function () {
      if (!input.velmoraDrag) return;
      input.velmoraDrag = null;
      release();
      scroll(SC.END_SCROLL);
    };
    input.addEventListener('pointerup', end);
    input.addEventListener('pointercancel', end);
    input.addEventListener('lostpointercapture', end);
    return wrap;
  }

  // The thumb's centre stands 12 pixels in from the left edge at the minimum
  // and moves a whole number of pixels per step, so that the marks are
  // evenly spaced and every position is as wide as the next.
  function layoutTrack(wrap) {
    var r = wrap.velmoraRange, steps = Math.max(1, r.max - r.min);
    var width = parseInt(wrap.style.width, 10) || 0;
    var perStep = Math.max(1, Math.floor((width - 17) / steps));
    var input = wrap.velmoraInput;
    input.style.left = (12 - (THUMB - 1) / 2) + 'px';
    input.style.width = (perStep * steps + THUMB) + 'px';
    wrap.velmoraTravel = perStep * steps;
    // While the module builds the hidden window, each bound and the range
    // arrive one by one: the marks are set out once, when it shows.
    if (windowEl && windowEl.hidden) ticksDue.add(wrap);
    else showTicks(wrap, wrap.velmoraTicks || 0);
  }
  var ticksDue = new Set();
  function showDueTicks() {
    ticksDue.forEach(function (wrap) { showTicks(wrap, wrap.velmoraTicks || 0); });
    ticksDue.clear();
  }
  function travel(wrap) { return wrap.velmoraTravel || 1; }
  function thumbOffset(wrap, v) {
    var r = wrap.velmoraRange;
    return r.max > r.min ? (v - r.min) * travel(wrap) / (r.max - r.min) : 0;
  }
  function valueAt(wrap, px) {
    var r = wrap.velmoraRange;
    return Math.round(r.min + px * (r.max - r.min) / travel(wrap));
  }
  function showValue(wrap) {
    var r = wrap.velmoraRange, input = wrap.velmoraInput;
    input.min = r.min;
    input.max = r.max;
    input.value = r.value;
  }
  // The marks above and below the track, every frequency steps from min to
  // max, each under the thumb's centre at that position.
  function showTicks(wrap, frequency) {
    var r = wrap.velmoraRange, marks = [];
    if (frequency > 0)
      for (var v = r.min; v <= r.max; v += frequency) marks.push(v);
    if (marks[marks.length - 1] !== r.max) marks.push(r.max);
    var html = '';
    marks.forEach(function (v) {
      var x = 12 + Math.round(thumbOffset(wrap, v));
      html += '<i class="tick top" style="left:' + x + 'px"></i><i class="tick bottom" style="left:' + x + 'px"></i>';
    });
    var old = wrap.querySelectorAll('.tick');
    for (var i = 0; i < old.length; ++i) old[i].remove();
    wrap.insertAdjacentHTML('beforeend', html);
  }

  // ---- the context menu ---------------------------------------------------

  var menuEl = null, menuReturnFocus = null;

  // A field, the time field too (no input), keeps the browser's own menu.
  function inField(e) {
    return !!(e.target && e.target.closest && e.target.closest('.edit'));
  }
  function onContextMenu(e) {
    if (inField(e)) return;  // the edit's own menu
    e.preventDefault();
    if (Date.now() < suppressContextUntil || openBoxes > 0) return;
    openContextMenu(e.clientX, e.clientY);
  }
  function openContextMenu(x, y) {
    if (!clientEl) return;
    if (x === 0 && y === 0 && document.activeElement) {  // the keyboard's menu key
      var r = document.activeElement.getBoundingClientRect();
      x = r.left + 4;
      y = r.bottom;
    }
    send(clientEl.velmoraHandle, EV.CONTEXT, Math.round(x), Math.round(y));
  }

  // A long press opens the menu on touch screens.
  function onLongPressStart(e) {
    if (e.pointerType === 'mouse' || e.isPrimary === false) return;
    if (inField(e)) return;
    var x0 = e.clientX, y0 = e.clientY, timeout = 0;
    var cancel = function () {
      clearTimeout(timeout);
      document.removeEventListener('pointermove', moved, true);
      document.removeEventListener('pointerup', cancel, true);
      document.removeEventListener('pointercancel', cancel, true);
    };
    var moved = function (ev) { if (Math.abs(ev.clientX - x0) > 10 || Math.abs(ev.clientY - y0) > 10) cancel(); };
    document.addEventListener('pointermove', moved, true);
    document.addEventListener('pointerup', cancel, true);
    document.addEventListener('pointercancel', cancel, true);
    timeout = setTimeout(function () {
      cancel();
      release();
      suppressContextUntil = Date.now() + 1000;  // the browser's own long-press menu event
      openContextMenu(x0, y0);
    }, 600);
  }

  function showMenu(handle, x, y, items) {
    closeMenu(false);
    menuReturnFocus = document.activeElement;
    menuEl = document.createElement('div');
    menuEl.className = 'menu';
    menuEl.setAttribute('role', 'menu');
    items.forEach(function (item, index) {
      var it = document.createElement('div');
      it.className = 'menuitem';
      it.tabIndex = -1;
      it.setAttribute('role', 'menuitemcheckbox');
      it.setAttribute('aria-checked', item.checked ? 'true' : 'false');
      it.textContent = item.caption;
      var choose = function () {
        closeMenu(true);
        send(handle, EV.MENU, index);
      };
      it.addEventListener('click', choose);
      it.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); choose(); }
        else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          e.preventDefault();
          var all = menuEl.querySelectorAll('.menuitem');
          var next = (index + (e.key === 'ArrowDown' ? 1 : all.length - 1)) % all.length;
          all[next].focus();
        }
      });
      menuEl.appendChild(it);
    });
    menuEl.addEventListener('keydown', function (e) {
      if (e.key === 'Escape' || e.key === 'Tab') { e.preventDefault(); closeMenu(true); }
    });
    menuEl.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.body.appendChild(menuEl);
    // Drawn over the page where the window's scale and scrolling cannot
    // clip it, but inside the lesson's application for assistive
    // technology, which would take a menu outside it for another document.
    menuEl.id = 'velmora-menu';
    if (clientEl) clientEl.setAttribute('aria-owns', menuEl.id);
    // Keep the menu on the page.
    var w = menuEl.offsetWidth, h = menuEl.offsetHeight;
    var maxX = document.documentElement.clientWidth - w, maxY = document.documentElement.clientHeight - h;
    menuEl.style.left = (window.scrollX + Math.max(0, Math.min(x, maxX))) + 'px';
    menuEl.style.top = (window.scrollY + Math.max(0, Math.min(y, maxY))) + 'px';
    var first = menuEl.querySelector('.menuitem');
    if (first) first.focus();
    setTimeout(function () { document.addEventListener('pointerdown', outsideMenu, true); }, 0);
  }
  function outsideMenu(e) {
    if (menuEl && !menuEl.contains(e.target)) closeMenu(true);
  }
  function closeMenu(restoreFocus) {
    document.removeEventListener('pointerdown', outsideMenu, true);
    if (!menuEl) return;
    if (clientEl) clientEl.removeAttribute('aria-owns');
    menuEl.remove();
    menuEl = null;
    if (restoreFocus && menuReturnFocus && menuReturnFocus.focus) menuReturnFocus.focus();
    menuReturnFocus = null;
  }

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

  // ---- keyboard or pointer --------------------------------------------------

  // Tab and Shift+Tab go to the module, which moves the focus through the
  // window's controls in tab order, as in the desktop window, instead of
  // leaving for the browser's own bar. From outside the window's controls
  // the window itself takes the key.
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Tab') {
      keyboardFocus = true;
      if (openBoxes > 0 || menuEl) {
        // the dialog's and the menu's own
      } else if (!clientEl || !clientEl.contains(document.activeElement) || document.activeElement === clientEl) {
        if (clientEl && send(clientEl.velmoraHandle, EV.KEYDOWN, KEYS.Tab, shiftOf(e))) e.preventDefault();
      }
    }
    if (e.key === 'Escape' && menuEl) closeMenu(true);
  }, true);
  document.addEventListener('pointerdown', function () { keyboardFocus = false; }, true);
  // The focus that comes back into a frame comes from the keyboard unless
  // a pointer brings it, whose press comes first.
  window.addEventListener('blur', function () { if (framed) keyboardFocus = true; });
  window.addEventListener('resize', place);
  // Served from the folder that ./dev web writes (its index.html names its
  // service worker), the page keeps itself for offline use; the single file
  // and file:// register nothing.
  var worker = document.querySelector('meta[name=velmora-worker]');
  // Where no worker is allowed (a sandboxed frame, whose origin is opaque,
  // throws on reading navigator.serviceWorker at all; a frame of another
  // site may refuse the registration) the lesson runs as before, online.
  try {
    if (worker && /^https?:$/.test(location.protocol) && 'serviceWorker' in navigator && navigator.serviceWorker)
      navigator.serviceWorker.register(worker.content).catch(function () { /* the lesson runs online */ });
  } catch (e) { /* no worker here */ }
  window.addEventListener('languagechange', function () { send(0, EV.LOCALE); });
  watchRatio();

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
      var live = el.velmoraLive;
      if (!live) {
        live = el.velmoraLive = document.createElement('div');
        live.className = 'announcement';
        live.setAttribute('aria-live', 'polite');
        live.setAttribute('aria-atomic', 'true');
        ['position:absolute', 'left:0', 'top:0', 'width:1px', 'height:1px', 'overflow:hidden', 'white-space:nowrap',
         'clip-path:inset(50%)', 'pointer-events:none'].forEach(function (rule) {
          var colon = rule.indexOf(':');
          live.style.setProperty(rule.slice(0, colon), rule.slice(colon + 1));
        });
        clientEl.appendChild(live);
      }
      live.textContent = '';
      clearTimeout(live.velmoraSaid);
      // Emptied again once told, so that reading the page does not meet it
      // (an emptied live region says nothing).
      live.velmoraSaid = setTimeout(function () {
        live.textContent = text;
        live.velmoraSaid = setTimeout(function () { live.textContent = ''; }, 5000);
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
      el.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0, left, top, dirtyWidth, dirtyHeight);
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
    measureText: measureText,
    renderText: renderText,
  };
})();

// The program starts once the window's face is loaded, so that the first
// text measured is measured in it. The face loads while the module compiles.
var velmoraFace = document.fonts && document.fonts.load ?
    document.fonts.load('12px "Velmora Gothic"', '斜面').then(function () {
      performance.mark('velmora-face-ready');
    }, function () {}) : null;
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  if (!velmoraFace) return;
  addRunDependency('velmora-window-face');
  velmoraFace.then(function () { removeRunDependency('velmora-window-face'); });
});
// The page's head decoded the module and started its compilation before
// the rest of the page was read (tools/web/early_module.py): the runtime
// instantiates that compiled module instead of decoding its own copy.
if (typeof velmoraModule !== 'undefined') {
  Module['instantiateWasm'] = function (imports, receive) {
    velmoraModule.then(function (module) { return WebAssembly.instantiate(module, imports); }).then(
        function (instance) { receive(instance); },
        function (reason) { err('failed to prepare the module: ' + reason); abort(reason); });
    return {};
  };
}
Module['onRuntimeInitialized'] = function () { performance.mark('velmora-module-ready'); };
