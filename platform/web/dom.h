#pragma once
// The module's side of the page: DOM elements by handle, and the events that
// the page sends back. Only the web binding includes this.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics_types.h"

namespace platform {
class TBitmap;
}

namespace platform::web {

// The kinds of element, as page.js numbers them.
enum class ElementKind { Form = 0, Panel, Label, Image, TrackBar, Button, Edit, UpDown };

// The events of the page, as page.js numbers them: each is one call of the
// control's door (platform/peer.h), a and b its arguments. KeyDown and KeyUp
// carry the key (TKey) and the modifiers (TShiftState); Focus whether the
// keyboard moved it; PointerDown the part (TPart) and the position under
// the pointer, PointerMove (in b) that position; Action the action
// (TAccessibleAction) and a value; ContextMenu the point of the screen;
// Tick, MenuChosen (the item) and LocaleChanged are the timer's, the menu's
// and the page's own.
enum class EventKind {
  Action = 1, PointerDown, PointerMove, PointerUp, Tick, ContextMenu, MenuChosen, LocaleChanged, KeyDown, KeyUp,
  Focus, Blur, Edited
};

using Handle = int;  // 0 is no element

Handle MakeElement(ElementKind kind, Handle parent);
void DestroyElement(Handle handle);
// Moves the element into the parent's element (0: out of the page).
void SetParent(Handle handle, Handle parent);
void SetBounds(Handle handle, const TRect& bounds);
void SetText(Handle handle, const std::string& text);
std::string GetText(Handle handle);  // a text field's value
void SetFont(Handle handle, const std::string& face, int pixelHeight, TColor color, bool bold);
void SetColor(Handle handle, TColor color);
// An attribute of the element (of the input inside a slider).
void SetAttribute(Handle handle, const std::string& name, const std::string& value);
void RemoveAttribute(Handle handle, const std::string& name);
void SetFlag(Handle handle, const std::string& name, bool on);
// Has assistive technology say a text once, politely, through the page's
// live region for the element (inside the lesson's application, unseen).
void Announce(Handle handle, const std::string& text);
void SetTabIndex(Handle handle, int index);
// A slider's range and the marks every frequency steps, for its geometry.
void SetRange(Handle slider, int min, int max, int frequency);
void SetValue(Handle slider, int value);
// Shows a bitmap on a canvas: the pixels inside the changed rectangle go
// into shown, the canvas' picture as the page's R, G, B, A bytes, which is
// copied to the page; a shown of another size takes the whole picture.
void PutPixels(Handle canvas, const TBitmap& bitmap, const TRect& changed, std::vector<std::uint8_t>& shown);
void ShowWindow();
// The page's icon, from size x size R, G, B, A bytes.
void SetIcon(const std::uint8_t* rgba, int size);
void Focus(Handle handle);
void StartTimer(Handle handle, int intervalMs);
void StopTimer(Handle handle);
struct MenuEntry {
  std::string caption;
  bool checked = false;
};
void ShowMenu(Handle menu, int x, int y, const std::vector<MenuEntry>& items);
void ShowBox(const std::string& caption, const std::string& text);
void EndProgram();
// Whether the page is inside a frame of a host page.
bool InFrame();
std::string BrowserDecimalSeparator();

// What a text in a font looks like on the page: its cells and a glyph mask
// with margin pixels around them, one byte per pixel: how much of the pixel
// the glyphs cover, 0 to 255.
struct TextMetrics {
  int width = 0, height = 0, ascent = 0;
};
TextMetrics MeasureText(const std::string& face, int pixelHeight, bool bold, const std::string& text);
// Draws the text with its baseline ascent pixels below the cells' top (as
// MeasureText gave it).
void RenderText(const std::string& face, int pixelHeight, bool bold, const std::string& text, int ascent, int margin,
                int maskWidth, int maskHeight, std::uint8_t* mask);

// Receives the page's events for one element; a, b as the kind defines them.
// True when the module took the event (the page then does not go on with
// the browser's own handling of a key).
using Listener = std::function<bool(EventKind kind, int a, int b)>;
// A handle for what the page knows only by number (timers, menus).
Handle NewHandle();
void Listen(Handle handle, Listener listener);
void Unlisten(Handle handle);

// Work that runs after every event, once its handlers have returned: the
// pictures that changed go to the page then.
void AfterEvents(std::function<void()> flush);
void RunAfterEvents();

}  // namespace platform::web
