// The web binding of TEdit: a native text field. A read-only field's text is
// the one that the program wrote, kept here; nothing on the page changes it.
#include "platform/edit.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class EditPeer : public TControlPeer {
 public:
  explicit EditPeer(TEdit& edit) : TControlPeer(edit, web::ElementKind::Edit) {}
  std::string text;
  bool readOnly = true;
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetPeer(new EditPeer(*this));
  SetTabStop(true);
  SetReadOnly(false);
  SetColor(clWindow);
}

std::string TEdit::Text() const {
  const EditPeer* peer = PeerAs<EditPeer>(*this);
  return peer->readOnly ? peer->text : web::GetText(HandleOf(*this));
}

void TEdit::SetText(const std::string& text) {
  PeerAs<EditPeer>(*this)->text = text;
  web::SetText(HandleOf(*this), text);
}

bool TEdit::ReadOnly() const { return PeerAs<EditPeer>(*this)->readOnly; }

void TEdit::SetReadOnly(bool readOnly) {
  PeerAs<EditPeer>(*this)->readOnly = readOnly;
  web::SetFlag(HandleOf(*this), "readonly", readOnly);
}

void TEdit::ColorChanged() { TWinControl::ColorChanged(); }

void TEdit::FontChanged() { TWinControl::FontChanged(); }

}  // namespace platform
