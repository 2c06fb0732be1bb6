#pragma once
// System colours from the application palette, for the canvas and the
// widgets alike.

namespace platform {

// Installs the palette as the resolver of the system colours, and follows
// the desktop's high-contrast setting.
void InstallSystemColors();

}  // namespace platform
