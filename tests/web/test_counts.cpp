// Entries of the test page for the key and pointer table (key_table.py): the
// slider's and the spinner's events counted on their way to the handlers,
// which still run, and the control that has the focus.
#include <emscripten/emscripten.h>

#include "platform/controls.h"
#include "platform/web/peer.h"
#include "ui/unit1.h"

namespace {
int changes = 0;
int clicks = 0;
}  // namespace

extern "C" {

// Counts from now on; the slider first goes to a position.
EMSCRIPTEN_KEEPALIVE void velmora_test_count_from(int slider) {
  ui::TForm1& form = *ui::Form1;
  form.TrackBar1->SetPosition(slider);
  static bool wrapped = false;
  if (!wrapped) {
    wrapped = true;
    auto change = form.TrackBar1->OnChange;
    form.TrackBar1->OnChange = [change](platform::TObject* sender) {
      ++changes;
      change(sender);
    };
    auto click = form.UpDown1->OnClick;
    form.UpDown1->OnClick = [click](platform::TObject* sender, platform::TUDBtnType button) {
      ++clicks;
      click(sender, button);
    };
  }
  changes = clicks = 0;
}

EMSCRIPTEN_KEEPALIVE int velmora_test_changes() { return changes; }
EMSCRIPTEN_KEEPALIVE int velmora_test_clicks() { return clicks; }
EMSCRIPTEN_KEEPALIVE int velmora_test_slider() { return ui::Form1->TrackBar1->Position(); }

// The element id of a control ("velmora-<handle>").
EMSCRIPTEN_KEEPALIVE int velmora_test_handle(const char* name) {
  auto* control = dynamic_cast<platform::TControl*>(ui::Form1->FindComponent(name));
  return control ? platform::HandleOf(*control) : 0;
}

}
