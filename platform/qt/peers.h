#pragma once
// The desktop binding's peer for each kind of control; the toolkit
// (toolkit.cpp) makes them.

#include <memory>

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

std::unique_ptr<TControlPeer> MakeFormPeer(TForm& form);
std::unique_ptr<TControlPeer> MakePanelPeer(TPanel& panel);
std::unique_ptr<TControlPeer> MakeLabelPeer(TLabel& label);
std::unique_ptr<TControlPeer> MakeImagePeer(TImage& image);
std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar);
std::unique_ptr<TControlPeer> MakeButtonPeer(TButton& button);
std::unique_ptr<TControlPeer> MakeEditPeer(TEdit& edit);
std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown);

}  // namespace platform
