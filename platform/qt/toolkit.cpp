#include "platform/qt/toolkit.h"

#include "platform/qt/colors.h"
#include "platform/qt/fonts.h"
#include "platform/qt/glyphs.h"

namespace platform {

void InstallToolkitServices() {
  InstallFontSubstitutions();
  InstallWindowFont();
  InstallSystemColors();
  InstallGlyphSource();
}

}  // namespace platform
