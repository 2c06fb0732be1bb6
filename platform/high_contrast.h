#pragma once
// The window in high contrast, where the pupil's desktop or browser asks for
// it: which colour becomes which. Every binding shows the same: the desktop's
// from this table, the page's style sheet (checked against it by a test).
// Without high contrast the window keeps its specified colours exactly.
//
// In high contrast the faces (the window, the panels, the fields, the
// picture) keep their colours; the texts turn black, and the lines that
// bound or mark a control (frames, the slider's track, thumb and ticks, the
// focus ring) turn black or dark, each at 7:1 or more against the face it
// stands on.

#include "platform/colors.h"

namespace platform {

// The parts of a control that high contrast recolours.
enum class TContrastPart {
  Text,         // every text of a control: captions, fields, the spinner's arrows
  Border,       // the frame of a button, a field, an arrow, the window
  Track,        // the slider's track, inside
  TrackBorder,  // the slider's track, its frame
  Thumb,        // the slider's thumb
  Tick,         // the slider's tick marks
  FocusRing,    // the ring around the focused control
};

// A part's colour in high contrast.
TColor HighContrastColor(TContrastPart part);
// The focus ring's width in high contrast, in pixels.
inline constexpr int kHighContrastRingWidth = 2;

// Whether the window is shown in high contrast; the binding sets it from the
// desktop's setting, before the window is shown and whenever it changes.
bool HighContrast();
void SetHighContrast(bool on);

// The RGB colour that a control shows for a colour of the layout (a face or
// a text): ColorToRGB, and in high contrast the window's coloured texts (red,
// blue) as the text colour. The picture is drawn in its own colours; it does
// not come through here.
TColor ShownColor(TColor color);

}  // namespace platform
