#pragma once
// The modal error box: the error icon, one OK button, the given caption.

#include <string>

#include "platform/dispatch.h"

namespace platform {

class TForm;

// The caption of the box for thrown objects that are not an Exception.
inline constexpr const char* kLowLevelErrorCaption = "アプリケーション エラー";

// The error box's text for a message: a full stop is appended when the last
// character sorts after the full stop.
std::string ErrorBoxText(const std::string& message);

// Shows the box modal over the whole application until the pupil closes it;
// timers go on ticking meanwhile. Focus returns to where it was. False when
// the toolkit is not up, so that no box can be shown.
bool ShowErrorBox(const TErrorBoxRequest& request, const TForm* owner);

// Ends a press or drag that holds the pointer (a spinner's held arrow
// included), which would otherwise keep it while a box is open.
void ReleasePointerCapture();

}  // namespace platform
