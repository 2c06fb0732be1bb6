#pragma once
// The web binding's toolkit (platform/peer.h), filled in toolkit.cpp from the
// parts below.

#include <functional>
#include <memory>
#include <string>

#include "platform/peer.h"

namespace platform {

class TButton;
class TEdit;
class TForm;
class TImage;
class TLabel;
class TPanel;
class TTrackBar;
class TUpDown;

// Each kind of control's peer, in the source of its name.
std::unique_ptr<TControlPeer> MakeFormPeer(TForm& form);
std::unique_ptr<TControlPeer> MakePanelPeer(TPanel& panel);
std::unique_ptr<TControlPeer> MakeLabelPeer(TLabel& label);
std::unique_ptr<TControlPeer> MakeImagePeer(TImage& image);
std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar);
std::unique_ptr<TControlPeer> MakeButtonPeer(TButton& button);
std::unique_ptr<TControlPeer> MakeEditPeer(TEdit& edit);
std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown);

std::unique_ptr<TTimerPeer> MakeWebTimer(std::function<void()> tick);    // timer.cpp
void ShowWebMenu(TPopupMenu& menu, int x, int y);                        // popup_menu.cpp
TGlyphCoverage RenderWebText(const TGlyphFont& font, const std::string& text);  // glyphs.cpp

}  // namespace platform
