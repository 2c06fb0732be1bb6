// Entries of the test page for the key and pointer table (key_table.py): the
// slider's and the spinner's events counted on their way to the handlers,
// which still run, and the control that has the focus.
#include <emscripten/emscripten.h>

#include <vector>

#include "platform/controls.h"
#include "platform/web/peer.h"
#include "ui/unit1.h"

namespace {
int changes = 0;
int clicks = 0;
std::vector<double> changedAt;  // each OnChange's time, in ms of the page's clock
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
      changedAt.push_back(emscripten_get_now());
      change(sender);
    };
    auto click = form.UpDown1->OnClick;
    form.UpDown1->OnClick = [click](platform::TObject* sender, platform::TUDBtnType button) {
      ++clicks;
      click(sender, button);
    };
  }
  changes = clicks = 0;
  changedAt.clear();
}

// The milliseconds between the first OnChange counted and the i-th (from 0).
EMSCRIPTEN_KEEPALIVE double velmora_test_change_time(int i) {
  return i >= 0 && i < static_cast<int>(changedAt.size()) ? changedAt[static_cast<std::size_t>(i)] - changedAt[0] : -1;
}

// The slider's LineSize, as a layout would give it.
EMSCRIPTEN_KEEPALIVE void velmora_test_line_size(int size) {
  platform::TPropertyValue value;
  value.integer = size;
  ui::Form1->TrackBar1->SetProperty("LineSize", value);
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
