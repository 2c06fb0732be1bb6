#pragma once
// The peer of each kind of control. A binding that makes one peer type per
// kind defines these eight makers (each in the source of its control's
// name); its toolkit's MakePeer hands a control to them with MakePeerOfKind.
// Inline, so that the dispatch is compiled into the binding that defines
// the makers.

#include <memory>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/panel.h"
#include "platform/peer.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

namespace platform {

std::unique_ptr<TControlPeer> MakeFormPeer(TForm& form);
std::unique_ptr<TControlPeer> MakePanelPeer(TPanel& panel);
std::unique_ptr<TControlPeer> MakeLabelPeer(TLabel& label);
std::unique_ptr<TControlPeer> MakeImagePeer(TImage& image);
std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar);
std::unique_ptr<TControlPeer> MakeButtonPeer(TButton& button);
std::unique_ptr<TControlPeer> MakeEditPeer(TEdit& edit);
std::unique_ptr<TControlPeer> MakeUpDownPeer(TUpDown& upDown);

inline std::unique_ptr<TControlPeer> MakePeerOfKind(TControl& control, TControlKind kind) {
  switch (kind) {
    case TControlKind::Form: return MakeFormPeer(static_cast<TForm&>(control));
    case TControlKind::Panel: return MakePanelPeer(static_cast<TPanel&>(control));
    case TControlKind::Label: return MakeLabelPeer(static_cast<TLabel&>(control));
    case TControlKind::Image: return MakeImagePeer(static_cast<TImage&>(control));
    case TControlKind::TrackBar: return MakeTrackBarPeer(static_cast<TTrackBar&>(control));
    case TControlKind::Button: return MakeButtonPeer(static_cast<TButton&>(control));
    case TControlKind::Edit: return MakeEditPeer(static_cast<TEdit&>(control));
    case TControlKind::UpDown: return MakeUpDownPeer(static_cast<TUpDown&>(control));
  }
  return nullptr;
}

}  // namespace platform
