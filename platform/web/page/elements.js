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
