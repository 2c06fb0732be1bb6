#pragma once
// The window's font face.

namespace platform {

// The face of every font of the window; a binding draws it with an installed
// stand-in where it is missing.
inline constexpr const char* kWindowFace = "ＭＳ Ｐゴシック";

}  // namespace platform
