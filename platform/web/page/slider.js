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
