/*
 * Answers requests for system colours from the application's current palette. InstallSystemColors
 * registers paletteColor as the resolver, which turns a colour number into a palette role and
 * returns false where it has no answer.
 */
#include "platform/qt/colors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/colors.h"
#include "platform/qt/high_contrast.h"

namespace platform {
namespace {

bool paletteColor(TColor color, TColor& rgb) {
  if (!QGuiApplication::instance()) return false;
  QPalette::ColorRole role;
  // The low byte alone picks the role: 0x0F is 15, the button face, whatever the higher bytes
  // hold.
  switch (color.value & 0xFF) {
    case 5: role = QPalette::Base; break;              // window background
    case 8: role = QPalette::Text; break;              // window text
    case 13: role = QPalette::Highlight; break;        // selection
    case 14: role = QPalette::HighlightedText; break;  // selected text
    case 15: role = QPalette::Button; break;           // button face
    case 18: role = QPalette::ButtonText; break;       // button text
    default: return false;
  }
  const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
  rgb = RGB(c.red(), c.green(), c.blue());
  return true;
}

}  // namespace

void InstallSystemColors() {
  SetSystemColorResolver(paletteColor);
  FollowDesktopContrast();
}

}  // namespace platform
