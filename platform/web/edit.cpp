// The web binding of TEdit: a native text field that shows the field's text;
// its keys go to the field first.
#include "platform/edit.h"

#include "platform/web/peer.h"

namespace platform {
namespace {

class EditPeer : public WebPeer {
 public:
  explicit EditPeer(TEdit& edit) : WebPeer(edit, web::ElementKind::Edit), edit_(edit) {}

 protected:
  bool ShowOwn(TShown what) override {
    switch (what) {
      case TShown::Text:
        web::SetText(Handle(), edit_.Text());
        ShowAccessibleValue();
        return true;
      case TShown::ReadOnly: web::SetFlag(Handle(), "readonly", edit_.ReadOnly()); return true;
      case TShown::SelectAll: web::SetFlag(Handle(), "select", true); return true;
      default: return false;
    }
  }

 private:
  TEdit& edit_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeEditPeer(TEdit& edit) { return std::make_unique<EditPeer>(edit); }

}  // namespace platform
