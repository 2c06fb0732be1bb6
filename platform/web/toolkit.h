#pragma once
// The web binding's toolkit (platform/peer.h), filled in toolkit.cpp from the
// peers of platform/peer_makers.h and the parts below.

#include <functional>
#include <memory>
#include <string>

#include "platform/peer_makers.h"

namespace platform {

std::unique_ptr<TTimerPeer> MakeWebTimer(std::function<void()> tick);    // timer.cpp
void ShowWebMenu(TPopupMenu& menu, int x, int y);                        // popup_menu.cpp
TGlyphCoverage RenderWebText(const TGlyphFont& font, const std::string& text);  // glyphs.cpp

}  // namespace platform
