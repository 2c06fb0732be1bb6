#pragma once
// The whole duty of a toolkit binding, in one place. The controls keep their
// state and rules themselves (a slider its position and steps, a field its
// text and keys, a spinner its repeat, a form its tab order and first focus);
// a binding only shows that state and delivers the pupil's input. Each
// binding fills this contract once: one TToolkit object (qt/, web/, and the
// headless one of the tests), which makes one TControlPeer per control.
//
// Input comes back through the controls' own members: KeyDown, KeyUp,
// FocusEntered and FocusLeft of TWinControl; TForm::FocusNext for Tab and
// Shift+Tab, TForm::Activated, WindowClosed and OpenContextMenu;
// TTrackBar::Scroll; TUpDown::BeginPress, EndPress and Press; TButton::Click;
// TEdit::TextEdited; TMenuItem::Click; the tick that a timer peer was made with.
//
// A peer never calls back into its control while it is being destroyed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/graphics_types.h"

namespace platform {

class TApplication;
class TControl;
class TForm;
class TPopupMenu;
struct TGlyphFont;

// The keys that a control gives a meaning to; a binding passes every other
// key as Other (and the keypad's arrows as the arrows).
enum class TKey { Other, Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, Enter, Space };

// The modifiers held with a key, and ssRepeat for a press that the system
// repeats while the key is held.
enum TShiftState : unsigned { ssNone = 0, ssShift = 1, ssCtrl = 2, ssAlt = 4, ssMeta = 8, ssRepeat = 16 };
inline constexpr unsigned kShortcutModifiers = ssCtrl | ssAlt | ssMeta;
inline constexpr unsigned kModifiers = ssShift | kShortcutModifiers;

// The kind of native control that a control needs.
enum class TControlKind { Form, Panel, Label, Image, TrackBar, Button, Edit, UpDown };

// What of a control's state a peer is asked to show. The peer reads the
// state from its control (Caption, Text, Position, BevelRings, ...).
enum class TShown {
  Parent,                 // the control moved into another parent, or out of any
  Bounds,                 // BoundsRect
  Font,                   // Font(), the colour of the text included
  Color,                  // Color()
  Text,                   // the caption of a label, button or form, the text of a field
  ReadOnly,               // TEdit::ReadOnly
  SelectAll,              // a field selects its whole text (focus by the keyboard)
  Value,                  // a slider's Position and range, ticks and unit
  Pressed,                // the spinner's arrow shown pressed (TUpDown::Pressed)
  Repaint,                // the look changed (an image's canvas, a panel's bevels): paint it again
  AccessibleName,         // TControl::AccessibleName
  AccessibleDescription,  // TControl::AccessibleDescription
  Announcement,           // TControl::Announcement: said once, now
  TabStop,                // whether Tab and a click give the control the focus
  Layout,                 // a form's layout extent, tab order and outer size, once loaded
  Visible,                // a form shown (Visible) or closed
  Maximized,              // a form shown maximised
};

// The binding's side of one control: made by the toolkit for the control,
// destroyed with it (and the native control with the peer).
class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Show(TShown what) = 0;
  // Gives the native control the keyboard focus; byKeyboard when Tab or
  // Shift+Tab moved it there.
  virtual void TakeFocus(bool byKeyboard) = 0;
};

// The binding's timer: calls its tick every period from Start until Stop.
class TTimerPeer {
 public:
  virtual ~TTimerPeer() = default;
  // Starts, or restarts, with a period; false when the system has no timer.
  virtual bool Start(int intervalMs) = 0;
  virtual void Stop() = 0;
};

// A text drawn by the toolkit: its cells (advance width x line height), the
// baseline's distance below the cells' top, and how much of each pixel of a
// mask with margin pixels around the cells the glyphs cover, 0 to 255.
struct TGlyphCoverage {
  int width = 0;
  int height = 0;
  int margin = 0;
  int maskWidth = 0;
  int maskHeight = 0;
  std::vector<std::uint8_t> coverage;  // maskWidth x maskHeight, row by row
};

// A duty written with a body is optional: the body is what a toolkit with
// nothing to do there does, and a binding overrides only the optional duties
// that its toolkit has work for.
class TToolkit {
 public:
  virtual ~TToolkit() = default;

  // The controls' native controls, and the one-line text size in a font.
  virtual std::unique_ptr<TControlPeer> MakePeer(TControl& control, TControlKind kind) = 0;
  virtual TPoint TextExtent(const TControlFont& font, const std::string& text) = 0;

  // A timer on the GUI thread.
  virtual std::unique_ptr<TTimerPeer> MakeTimer(std::function<void()> tick) = 0;

  // Opens the menu's items at a point of the screen; the chosen item's
  // Click follows, now or when the pupil chooses.
  virtual void ShowMenu(TPopupMenu& menu, int screenX, int screenY) = 0;

  // The modal error box over the whole application; timers go on meanwhile
  // and the focus returns to where it was. False when no box can be shown.
  virtual bool ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner) = 0;
  // Ends a press or drag that holds the pointer, before a box opens.
  virtual void ReleasePointerCapture() {}

  // A text's glyphs without antialiasing, for the canvas.
  virtual TGlyphCoverage RenderText(const TGlyphFont& font, const std::string& text) = 0;

  // The decimal separator of the system's locale now (UTF-8).
  virtual std::string SystemDecimalSeparator() = 0;

  // The one line to print when no display can be opened, or empty when the
  // environment or a -display argument names one (a last check happens when
  // the toolkit connects). Asked before anything else of the toolkit.
  virtual std::string NoDisplayMessage(int /*argc*/, char** /*argv*/) { return {}; }
  // Brings the toolkit up (unless the program did already), with the
  // application's icon and the window's fonts.
  virtual void Initialize(TApplication& application, int& argc, char** argv) = 0;
  // TApplication::Initialize with the toolkit's own start-up messages held
  // back. When the toolkit cannot start (no display server answers, the
  // server refuses the connection, the platform plugin is unknown or cannot
  // be loaded, memory runs out), the process prints the one line that names
  // the cause and ends here with exit code 2, instead of the toolkit's abort.
  // Once it is up, returns the line for a display that cannot show the
  // window (too few colours), or empty; the held messages follow on stderr.
  // From then on, losing the connection to the display may end the process
  // with one line that says so and exit code 3. The body only initializes.
  virtual std::string InitializeGuarded(TApplication& application, int& argc, char** argv);
  // How much address space and how many file descriptors the toolkit needs
  // free to start (0: none).
  virtual std::size_t StartHeadroom() const { return 0; }
  virtual int StartFileDescriptors() const { return 0; }
  // The title and version, as the system shows them.
  virtual void NamesChanged(const TApplication& /*application*/) {}
  // Dispatches events until the main form closes (the body: returns at once,
  // where the system dispatches them itself), ends that loop, takes the
  // toolkit down.
  virtual void Run() {}
  virtual void Terminate() = 0;
  virtual void Shutdown() {}
};

// The toolkit of the binding that the program is linked with.
TToolkit& Toolkit();

}  // namespace platform
