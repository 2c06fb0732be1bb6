#pragma once
// The window keeps the focus, for assistive technology too, while one of its
// menus is open: the window is not announced anew as a menu opens and closes,
// and the control that had the focus is announced again once it is closed.

namespace platform {

// From now on; once is enough.
void KeepFocusAcrossMenus();

}  // namespace platform
