// The web binding of TForm: the window on the page, whose client area holds
// the elements of the form's controls.
#include "platform/form.h"

#include "platform/accessible.h"
#include "platform/application.h"
#include "platform/label.h"
#include "platform/up_down.h"
#include "platform/web/peer.h"

namespace platform {
namespace {

class FormPeer : public WebPeer {
 public:
  explicit FormPeer(TForm& form) : WebPeer(form, web::ElementKind::Form), form_(form) {}

 protected:
  bool ShowOwn(TShown what) override {
    switch (what) {
      case TShown::Text: web::SetText(Handle(), form_.Caption()); return true;
      case TShown::Layout: {
        // The client area is at least as large as the layout; the window
        // around it keeps its outer size and scrolls.
        const TPoint extent = form_.LayoutExtent();
        web::SetBounds(Handle(), TRect{0, 0, extent.x, extent.y});
        int index = 0;
        for (TWinControl* stop : form_.TabStops()) web::SetTabIndex(HandleOf(*stop), ++index);
        // A spinner's buttons change the field that it serves.
        for (TComponent* component : form_.Components())
          if (auto* spinner = dynamic_cast<TUpDown*>(component); spinner && spinner->Field())
            web::SetAttribute(HandleOf(*spinner), "aria-controls", "velmora-" + std::to_string(HandleOf(*spinner->Field())));
        return true;
      }
      case TShown::Visible: case TShown::Maximized:
        if (form_.Visible()) {
          // What assistive technology reads depends on the whole layout (a
          // panel's name on the captions inside it, a field's role on its
          // spinner): shown again once the layout is complete.
          for (TComponent* component : form_.Components())
            if (auto* control = dynamic_cast<TControl*>(component); control && control->Peer())
              static_cast<WebPeer*>(control->Peer())->ShowAccessible();
          web::ShowWindow();
          // The task is said as the window opens; a status line's message
          // is its live region's own.
          for (const TOpeningWords& words : HeardAtOpen(form_))
            if (auto* label = dynamic_cast<const TLabel*>(words.control); !label || !label->StatusLine())
              web::Announce(HandleOf(*words.control), words.text);
          // The page is the active window as soon as it shows; in a frame,
          // Tab leaves it at either end for the host page.
          form_.SetTabLeavesAtEnds(web::InFrame());
          form_.OnActivate();
          web::RunAfterEvents();
        } else if (Application()->MainForm() == &form_) {
          Application()->Terminate();
        }
        return true;
      default: return false;
    }
  }

 private:
  TForm& form_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeFormPeer(TForm& form) { return std::make_unique<FormPeer>(form); }

}  // namespace platform
