#pragma once
// The desktop's high-contrast setting, followed while the program runs: the
// window shows the high-contrast colours (platform/high_contrast.h) while the
// desktop asks for them.

namespace platform {

// Reads the setting and follows its changes from now on; once is enough.
// Where the desktop has no such setting, the window keeps its colours.
void FollowDesktopContrast();

}  // namespace platform
