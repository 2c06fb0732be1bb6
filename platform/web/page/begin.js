// The page's side of the web binding: the DOM elements that show the
// controls, the timers, the context menu, the error box and the end of the
// program. The module calls the functions of VelmoraPage through the imports
// in dom_library.js; every user action goes back to the module as one call
// of _velmora_event(handle, kind, a, b), which says whether the module took
// it, after which the module copies the pictures that changed. What a key
// does, where the focus goes among the window's controls, how a slider
// steps and how a spinner's held arrow repeats are the module's. A few
// rules are still the page's own: a press on the slider's track beside the
// thumb pages towards the pointer at once, after 400 ms and then every
// 100 ms until the thumb reaches it (hold, the slider); a drag gives the
// value under the thumb; in a frame, Tab on the last control and Shift+Tab
// on the first leave for the host page (leavesFrame); a long press opens
// the context menu on touch screens.
//
// The build joins this script from the files of platform/web/page/ in the
// order that platform/web/CMakeLists.txt lists them (VelmoraPage opens in
// begin.js and closes in interface.js).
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
