// The page's side of the web binding: the DOM elements that show the
// controls, the timers, the context menu, the error box and the end of the
// program. The module calls the functions of VelmoraPage through the imports
// in dom_library.js; every user action goes back to the module as one call
// of _velmora_event(handle, kind, a, b), which says whether the module took
// it, after which the module copies the pictures that changed. The page
// only translates the browser's events: what a key does, where the focus
// goes (also whether Tab leaves a framed window), how a slider steps and
// pages under a held press and how a spinner's held arrow repeats are the
// module's. The page's own is where things are: which part of the slider
// the pointer is on and the position under it, and a long press that opens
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
  var EV = {ACTION: 1, POINTER_DOWN: 2, POINTER_MOVE: 3, POINTER_UP: 4, TICK: 5, CONTEXT: 6, MENU: 7, LOCALE: 8,
            KEYDOWN: 9, KEYUP: 10, FOCUS: 11, BLUR: 12, EDITED: 13};
  // Keys, modifiers, parts and actions, as platform/peer.h numbers them.
  var KEYS = {ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, PageUp: 5, PageDown: 6, Home: 7, End: 8,
              Tab: 9, Enter: 10, ' ': 11};
  var PART = {THUMB: 1, TRACK_BEFORE: 2, TRACK_AFTER: 3, UPPER_ARROW: 4, LOWER_ARROW: 5};
  var ACTION = {PRESS: 0, INCREASE: 1, DECREASE: 2, SET_VALUE: 3};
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
  var pointerHeld = 0;        // the handle of the control that the pointer holds
  var suppressContextUntil = 0;

  function send(handle, kind, a, b) {
    if (ended) return false;
    return _velmora_event(handle, kind, a || 0, b || 0) !== 0;
  }
  // The pointer's press on a control's part, and its end; the press that
  // the system takes over (a long press that opens the menu) is let go.
  function pointerDown(handle, part, at) {
    pointerHeld = handle;
    send(handle, EV.POINTER_DOWN, part, at);
  }
  function pointerUp(handle) {
    if (pointerHeld === handle) pointerHeld = 0;
    send(handle, EV.POINTER_UP);
  }
  function losePointer() {
    if (pointerHeld) pointerUp(pointerHeld);
  }
  function shiftOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) | (e.repeat ? 16 : 0);
  }
