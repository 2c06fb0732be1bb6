#include "platform/canvas_changes.h"

namespace platform {

bool SameGlyphs(const TGlyphText* a, const TGlyphText* b) {
  if (a == b) return true;
  if (!a || !b || a->mask.width != b->mask.width || a->mask.height != b->mask.height ||
      a->mask.runs.size() != b->mask.runs.size())
    return false;
  for (std::size_t i = 0; i < a->mask.runs.size(); ++i) {
    const TGlyphRun &p = a->mask.runs[i], &q = b->mask.runs[i];
    if (p.dy != q.dy || p.dx != q.dx || p.length != q.length) return false;
  }
  return true;
}

bool operator==(const TTextStroke& a, const TTextStroke& b) {
  return a.at == b.at && a.background == b.background && a.ink == b.ink && a.font == b.font && a.text == b.text &&
         SameGlyphs(a.glyphs.get(), b.glyphs.get());
}

TDifference Difference(const std::vector<TStroke>& before, const std::vector<TStroke>& after) {
  TDifference d;
  while (d.same < before.size() && d.same < after.size() && before[d.same].SameAs(after[d.same])) ++d.same;
  for (std::size_t i = d.same; i < before.size(); ++i) d.box = d.box.united(before[i].box);
  for (std::size_t i = d.same; i < after.size(); ++i) d.box = d.box.united(after[i].box);
  return d;
}

}  // namespace platform
