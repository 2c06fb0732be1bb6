// The web binding of TTrackBar: a range input that shows the slider's
// position; the page sends its keys, its pointer and assistive technology's
// changes to the control's door (page.js keeps only the thumb's geometry).
#include "platform/track_bar.h"

#include "platform/accessible.h"
#include "platform/web/peer.h"

namespace platform {
namespace {

class TrackBarPeer : public WebPeer {
 public:
  explicit TrackBarPeer(TTrackBar& bar) : WebPeer(bar, web::ElementKind::TrackBar), bar_(bar) {}

 protected:
  bool ShowOwn(TShown what) override {
    if (what != TShown::Value) return false;
    // The page lays the track and its marks out again only for a new range.
    const Range range{bar_.Min(), bar_.Max(), bar_.Frequency()};
    if (!(range == range_)) {
      range_ = range;
      web::SetRange(Handle(), range.min, range.max, range.frequency);
    }
    web::SetValue(Handle(), bar_.Position());
    web::SetAttribute(Handle(), "aria-valuetext", DescribeAccessible(bar_).valueText);
    return true;
  }

 private:
  struct Range {
    int min = 0, max = -1, frequency = 0;
    bool operator==(const Range&) const = default;
  };
  TTrackBar& bar_;
  Range range_;
};

}  // namespace

std::unique_ptr<TControlPeer> MakeTrackBarPeer(TTrackBar& bar) { return std::make_unique<TrackBarPeer>(bar); }

}  // namespace platform
