#include "platform/web/dom.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/canvas.h"

extern "C" {
int velmora_dom_make(int kind, int parent);
void velmora_dom_destroy(int handle);
void velmora_dom_set_parent(int handle, int parent);
void velmora_dom_set_bounds(int handle, int left, int top, int width, int height);
void velmora_dom_set_text(int handle, const char* text);
int velmora_dom_get_text(int handle, char* out, int size);
void velmora_dom_set_font(int handle, const char* face, int height, std::uint32_t rgb, int bold);
void velmora_dom_set_color(int handle, std::uint32_t rgb);
void velmora_dom_set_attribute(int handle, const char* name, const char* value);
void velmora_dom_set_flag(int handle, const char* name, int on);
void velmora_dom_announce(int handle, const char* text);
void velmora_dom_set_tab_index(int handle, int index);
void velmora_dom_set_range(int handle, int min, int max, int frequency);
void velmora_dom_set_value(int handle, int value);
void velmora_dom_put_pixels(int handle, const std::uint8_t* rgba, int width, int height, int left, int top,
                            int dirtyWidth, int dirtyHeight);
void velmora_dom_show();
void velmora_dom_set_icon(const std::uint8_t* rgba, int size);
void velmora_dom_focus(int handle);
void velmora_dom_start_timer(int handle, int interval);
void velmora_dom_stop_timer(int handle);
void velmora_dom_show_menu(int handle, int x, int y, const char* captions, const std::uint8_t* checks, int count);
void velmora_dom_show_box(const char* caption, const char* text);
void velmora_dom_end_program();
int velmora_dom_in_frame();
void velmora_dom_decimal_separator(char* out, int size);
void velmora_dom_measure_text(const char* face, int height, int bold, const char* text, int* out);
void velmora_dom_render_text(const char* face, int height, int bold, const char* text, int ascent, int margin,
                             int maskWidth, int maskHeight, std::uint8_t* mask);
}

namespace platform::web {
namespace {

std::map<Handle, Listener>& listeners() {
  static std::map<Handle, Listener> map;
  return map;
}

// The accessible attributes last written to each element, a removal as no
// value: a tick restates a field's role and range with its new value, each
// new message takes the status line's name away again, and only what
// changed goes to the page (the page never writes these itself).
std::map<Handle, std::map<std::string, std::optional<std::string>, std::less<>>>& writtenAttributes() {
  static std::map<Handle, std::map<std::string, std::optional<std::string>, std::less<>>> map;
  return map;
}
bool Remembered(Handle, const std::string& name) { return name.rfind("style-", 0) != 0; }

// The bounds, font and colour last written to each element: building the
// window restates them as each property and each parent's font arrives, and
// only a change goes to the page (each write there is a style to parse).
struct Written {
  bool placed = false, fonted = false, coloured = false;
  TRect bounds;
  std::string face;
  int height = 0, bold = 0;
  std::uint32_t color = 0, background = 0;
};
std::map<Handle, Written>& written() {
  static std::map<Handle, Written> map;
  return map;
}

std::vector<std::function<void()>>& flushes() {
  static std::vector<std::function<void()>> list;
  return list;
}

// 0xRRGGBB, the order CSS writes colours in.
std::uint32_t cssRgb(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return static_cast<std::uint32_t>(rgb.red()) << 16 | static_cast<std::uint32_t>(rgb.green()) << 8 |
         static_cast<std::uint32_t>(rgb.blue());
}

}  // namespace

Handle MakeElement(ElementKind kind, Handle parent) { return velmora_dom_make(static_cast<int>(kind), parent); }
void DestroyElement(Handle handle) {
  Unlisten(handle);
  writtenAttributes().erase(handle);
  written().erase(handle);
  velmora_dom_destroy(handle);
}
void SetParent(Handle handle, Handle parent) { velmora_dom_set_parent(handle, parent); }
void SetBounds(Handle handle, const TRect& r) {
  Written& w = written()[handle];
  if (w.placed && w.bounds == r) return;
  w.placed = true;
  w.bounds = r;
  velmora_dom_set_bounds(handle, r.Left, r.Top, r.width(), r.height());
}
void SetText(Handle handle, const std::string& text) { velmora_dom_set_text(handle, text.c_str()); }
std::string GetText(Handle handle) {
  // The first call says how many bytes the text needs.
  std::string text(static_cast<std::size_t>(velmora_dom_get_text(handle, nullptr, 0)), '\0');
  velmora_dom_get_text(handle, text.data(), static_cast<int>(text.size()) + 1);
  return text;
}
void SetFont(Handle handle, const std::string& face, int pixelHeight, TColor color, bool bold) {
  Written& w = written()[handle];
  const std::uint32_t rgb = cssRgb(color);
  const int heavy = bold ? 1 : 0;
  if (w.fonted && w.face == face && w.height == pixelHeight && w.color == rgb && w.bold == heavy) return;
  w.fonted = true;
  w.face = face;
  w.height = pixelHeight;
  w.color = rgb;
  w.bold = heavy;
  velmora_dom_set_font(handle, face.c_str(), pixelHeight, rgb, heavy);
}
void SetColor(Handle handle, TColor color) {
  Written& w = written()[handle];
  const std::uint32_t rgb = cssRgb(color);
  if (w.coloured && w.background == rgb) return;
  w.coloured = true;
  w.background = rgb;
  velmora_dom_set_color(handle, rgb);
}
void SetAttribute(Handle handle, const std::string& name, const std::string& value) {
  if (Remembered(handle, name)) {
    auto& written = writtenAttributes()[handle];
    if (auto it = written.find(name); it != written.end() && it->second == value) return;
    written[name] = value;
  }
  velmora_dom_set_attribute(handle, name.c_str(), value.c_str());
}
void RemoveAttribute(Handle handle, const std::string& name) {
  if (Remembered(handle, name)) {
    auto& written = writtenAttributes()[handle];
    if (auto it = written.find(name); it != written.end() && !it->second) return;
    written[name] = std::nullopt;
  }
  velmora_dom_set_attribute(handle, name.c_str(), nullptr);
}
void SetFlag(Handle handle, const std::string& name, bool on) { velmora_dom_set_flag(handle, name.c_str(), on ? 1 : 0); }
void Announce(Handle handle, const std::string& text) { velmora_dom_announce(handle, text.c_str()); }
void SetTabIndex(Handle handle, int index) { velmora_dom_set_tab_index(handle, index); }
void SetRange(Handle slider, int min, int max, int frequency) { velmora_dom_set_range(slider, min, max, frequency); }
void SetValue(Handle slider, int value) { velmora_dom_set_value(slider, value); }

void PutPixels(Handle canvas, const TBitmap& bitmap, const TRect& changed, std::vector<std::uint8_t>& rgba) {
  const int width = bitmap.Width(), height = bitmap.Height();
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  TRect box{std::max(changed.Left, 0), std::max(changed.Top, 0), std::min(changed.Right, width),
            std::min(changed.Bottom, height)};
  if (rgba.size() != n * 4) {
    rgba.assign(n * 4, 0xFF);
    box = TRect{0, 0, width, height};
  }
  if (box.isEmpty()) return;
  // Indexed, the palette as R, G, B, A bytes, copied where the stores below
  // cannot reach it.
  const bool indexed = bitmap.Indexed();
  std::uint32_t lut[256] = {};
  if (indexed) {
    const std::vector<std::uint32_t>& palette = bitmap.Palette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const std::uint32_t w = palette[i];
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8),
                                     static_cast<std::uint8_t>(w), 0xFF};
      std::memcpy(&lut[i], bytes, 4);
    }
  }
  const std::uint8_t* indices = indexed ? bitmap.Indices() : nullptr;
  const std::uint32_t* words = indexed ? nullptr : bitmap.Words();
  for (int row = box.Top; row < box.Bottom; ++row) {
    const std::size_t kept = static_cast<std::size_t>(row) * bitmap.Stride();
    std::uint8_t* px = rgba.data() + (static_cast<std::size_t>(row) * width + box.Left) * 4;
    if (indexed) {
      for (int x = box.Left; x < box.Right; ++x, px += 4) std::memcpy(px, &lut[indices[kept + x]], 4);
      continue;
    }
    for (int x = box.Left; x < box.Right; ++x, px += 4) {
      const std::uint32_t w = words[kept + x];
      px[0] = static_cast<std::uint8_t>(w >> 16);
      px[1] = static_cast<std::uint8_t>(w >> 8);
      px[2] = static_cast<std::uint8_t>(w);
    }
  }
  velmora_dom_put_pixels(canvas, rgba.data(), width, height, box.Left, box.Top, box.width(), box.height());
}

void ShowWindow() { velmora_dom_show(); }
void SetIcon(const std::uint8_t* rgba, int size) { velmora_dom_set_icon(rgba, size); }
void Focus(Handle handle) { velmora_dom_focus(handle); }
void StartTimer(Handle handle, int intervalMs) { velmora_dom_start_timer(handle, intervalMs); }
void StopTimer(Handle handle) { velmora_dom_stop_timer(handle); }

void ShowMenu(Handle menu, int x, int y, const std::vector<MenuEntry>& items) {
  std::string captions;
  std::vector<std::uint8_t> checks;
  for (const MenuEntry& item : items) {
    if (!captions.empty() || !checks.empty()) captions += '\n';
    captions += item.caption;
    checks.push_back(item.checked ? 1 : 0);
  }
  velmora_dom_show_menu(menu, x, y, captions.c_str(), checks.data(), static_cast<int>(items.size()));
}

void ShowBox(const std::string& caption, const std::string& text) {
  velmora_dom_show_box(caption.c_str(), text.c_str());
}
void EndProgram() { velmora_dom_end_program(); }
bool InFrame() { return velmora_dom_in_frame() != 0; }

std::string BrowserDecimalSeparator() {
  char buffer[16] = {};
  velmora_dom_decimal_separator(buffer, sizeof buffer);
  return buffer;
}

TextMetrics MeasureText(const std::string& face, int pixelHeight, bool bold, const std::string& text) {
  int out[3] = {};
  velmora_dom_measure_text(face.c_str(), pixelHeight, bold ? 1 : 0, text.c_str(), out);
  return TextMetrics{out[0], out[1], out[2]};
}

void RenderText(const std::string& face, int pixelHeight, bool bold, const std::string& text, int ascent, int margin,
                int maskWidth, int maskHeight, std::uint8_t* mask) {
  velmora_dom_render_text(face.c_str(), pixelHeight, bold ? 1 : 0, text.c_str(), ascent, margin, maskWidth, maskHeight,
                          mask);
}

Handle NewHandle() {
  static Handle next = 0;
  return --next;  // elements count up from 1, the others down from -1
}

void Listen(Handle handle, Listener listener) { listeners()[handle] = std::move(listener); }
void Unlisten(Handle handle) { listeners().erase(handle); }

void AfterEvents(std::function<void()> flush) { flushes().push_back(std::move(flush)); }
void RunAfterEvents() {
  for (const auto& flush : flushes()) flush();
}

}  // namespace platform::web

// The page calls this for every user action and tick. The
// listener runs the handler through the guarded dispatch; the screen shows
// the new picture once the handler has returned.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_event(int handle, int kind, int a, int b) {
  using namespace platform::web;
  auto& map = listeners();
  bool taken = false;
  if (auto it = map.find(handle); it != map.end()) {
    const Listener listener = it->second;  // the handler may destroy the element
    taken = listener(static_cast<EventKind>(kind), a, b);
  }
  RunAfterEvents();
  return taken ? 1 : 0;
}
