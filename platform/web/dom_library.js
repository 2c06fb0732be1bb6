// The module's imports: each forwards to the page (page.js), turning the
// module's UTF-8 texts and pixel buffers into JavaScript values.
mergeInto(LibraryManager.library, {
  velmora_dom_make: function (kind, parent) { return VelmoraPage.make(kind, parent); },
  velmora_dom_destroy: function (handle) { VelmoraPage.destroy(handle); },
  velmora_dom_set_parent: function (handle, parent) { VelmoraPage.setParent(handle, parent); },
  velmora_dom_set_bounds: function (handle, left, top, width, height) {
    VelmoraPage.setBounds(handle, left, top, width, height);
  },
  velmora_dom_set_text: function (handle, text) { VelmoraPage.setText(handle, UTF8ToString(text)); },
  velmora_dom_get_text: function (handle, out, size) {
    var text = VelmoraPage.getText(handle);
    if (out) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
  },
  velmora_dom_set_font: function (handle, face, height, rgb, bold) {
    VelmoraPage.setFont(handle, UTF8ToString(face), height, rgb >>> 0, bold);
  },
  velmora_dom_set_color: function (handle, rgb) { VelmoraPage.setColor(handle, rgb >>> 0); },
  velmora_dom_set_attribute: function (handle, name, value) {
    VelmoraPage.setAttribute(handle, UTF8ToString(name), value ? UTF8ToString(value) : null);
  },
  velmora_dom_set_flag: function (handle, name, on) { VelmoraPage.setFlag(handle, UTF8ToString(name), on); },
  velmora_dom_announce: function (handle, text) { VelmoraPage.announce(handle, UTF8ToString(text)); },
  velmora_dom_set_tab_index: function (handle, index) { VelmoraPage.setTabIndex(handle, index); },
  velmora_dom_set_range: function (handle, min, max, frequency) { VelmoraPage.setRange(handle, min, max, frequency); },
  velmora_dom_set_value: function (handle, value) { VelmoraPage.setValue(handle, value); },
  velmora_dom_put_pixels: function (handle, rgba, width, height, left, top, dirtyWidth, dirtyHeight) {
    VelmoraPage.putPixels(handle, new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                          left, top, dirtyWidth, dirtyHeight);
  },
  velmora_dom_show: function () { VelmoraPage.show(); },
  velmora_dom_set_icon: function (rgba, size) {
    VelmoraPage.setIcon(new Uint8ClampedArray(HEAPU8.buffer, rgba, size * size * 4), size);
  },
  velmora_dom_focus: function (handle) { VelmoraPage.focus(handle); },
  velmora_dom_start_timer: function (handle, interval) { VelmoraPage.startTimer(handle, interval); },
  velmora_dom_stop_timer: function (handle) { VelmoraPage.stopTimer(handle); },
  // items: captions separated by "\n", and one check flag per item.
  velmora_dom_show_menu: function (handle, x, y, captions, checks, count) {
    var names = UTF8ToString(captions).split('\n'), items = [];
    for (var i = 0; i < count; ++i) items.push({caption: names[i] || '', checked: HEAPU8[checks + i] !== 0});
    VelmoraPage.showMenu(handle, x, y, items);
  },
  velmora_dom_show_box: function (caption, text) {
    VelmoraPage.showBox(UTF8ToString(caption), UTF8ToString(text));
  },
  velmora_dom_end_program: function () { VelmoraPage.endProgram(); },
  velmora_dom_in_frame: function () { return VelmoraPage.inFrame() ? 1 : 0; },
  velmora_dom_decimal_separator: function (out, size) {
    var sep = '.';
    try {
      // The separator that goes with the ASCII digits the program writes:
      // ar-EG and fa-IR give one of their own digits ("١٫٥") otherwise.
      var parts = new Intl.NumberFormat(navigator.language, {numberingSystem: 'latn'}).formatToParts(1.5);
      for (var i = 0; i < parts.length; ++i) if (parts[i].type === 'decimal') sep = parts[i].value;
    } catch (e) { /* the full stop */ }
    stringToUTF8(sep, out, size);
  },
  // out: width, height (ascent + descent), ascent.
  velmora_dom_measure_text: function (face, height, bold, text, out) {
    var m = VelmoraPage.measureText(UTF8ToString(face), height, bold, UTF8ToString(text));
    HEAP32[out >> 2] = m.width;
    HEAP32[(out >> 2) + 1] = m.height;
    HEAP32[(out >> 2) + 2] = m.ascent;
  },
  // mask: how much of each pixel the glyphs cover, 0 to 255.
  velmora_dom_render_text: function (face, height, bold, text, ascent, margin, maskWidth, maskHeight, mask) {
    VelmoraPage.renderText(UTF8ToString(face), height, bold, UTF8ToString(text), ascent, margin, maskWidth, maskHeight,
                           HEAPU8.subarray(mask, mask + maskWidth * maskHeight));
  },
});
