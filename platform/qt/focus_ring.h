#pragma once
// The keyboard's focus shown to the eye: a ring around the focused control,
// dark enough against the window (more than 3:1) to be seen on every
// control, the slider included, whatever the desktop style draws itself.

namespace platform {

// Follows the focus from now on; once is enough.
void ShowFocusRing();

}  // namespace platform
