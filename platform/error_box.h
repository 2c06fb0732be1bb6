#pragma once
// The modal error box: the error icon, one OK button, the given caption.

#include "platform/application.h"

class QWidget;

namespace platform {

// Shows the box modal over the whole application until the pupil closes it;
// timers go on ticking meanwhile. Focus returns to where it was.
void ShowErrorBox(const TErrorBoxRequest& request, QWidget* owner);

}  // namespace platform
