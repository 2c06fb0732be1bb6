// The web binding of TForm: the window on the page, whose client area holds
// the elements of the form's controls.
#include "platform/form.h"

#include "platform/application.h"
#include "platform/edit.h"
#include "platform/up_down.h"
#include "platform/web/peer.h"

namespace platform {
namespace {

class FormPeer : public TControlPeer {
 public:
  explicit FormPeer(TForm& form) : TControlPeer(form, web::ElementKind::Form) {}
  bool shown = false;
};

// The field that a spinner serves lends it the keyboard: Up and Down there
// press the spinner's arrows (page.js). The layout makes the form the owner
// of every component.
void pairSpinners(const TForm& form) {
  for (TComponent* component : form.Components()) {
    auto* spinner = dynamic_cast<TUpDown*>(component);
    if (!spinner || !spinner->Field()) continue;
    web::SetSpinner(HandleOf(*spinner->Field()), HandleOf(*spinner));
    web::SetAttribute(HandleOf(*spinner), "aria-controls", "velmora-" + std::to_string(HandleOf(*spinner->Field())));
  }
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetPeer(new FormPeer(*this));
  web::Listen(HandleOf(*this), [this](web::EventKind kind, int x, int y) {
    if (kind == web::EventKind::ContextMenu) OpenContextMenu(x, y);
  });
  SetColor(clBtnFace);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  web::SetText(HandleOf(*this), caption_);
}

void TForm::peerLoaded() {
  // The client area is at least as large as the layout; the window around
  // it keeps its outer size and scrolls.
  const TPoint extent = LayoutExtent();
  web::SetBounds(HandleOf(*this), TRect{0, 0, extent.x, extent.y});
  // Tab goes through the controls that take the focus in tab order.
  int index = 0;
  for (TWinControl* stop : TabStops()) web::SetTabIndex(HandleOf(*stop), ++index);
  pairSpinners(*this);
}

void TForm::Show() {
  PeerAs<FormPeer>(*this)->shown = true;
  web::ShowWindow();
  // The first control in tab order takes the focus when the window opens.
  const std::vector<TWinControl*> stops = TabStops();
  if (!stops.empty()) web::Focus(HandleOf(*stops.front()));
  web::RunAfterEvents();
}

void TForm::ShowMaximized() { Show(); }

void TForm::Close() {
  auto* peer = PeerAs<FormPeer>(*this);
  if (!peer->shown) return;
  peer->shown = false;
  if (Application()->MainForm() == this) Application()->Terminate();
}

bool TForm::Visible() const { return PeerAs<FormPeer>(*this)->shown; }

}  // namespace platform
