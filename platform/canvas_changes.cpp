#include "platform/canvas_changes.h"

namespace platform {

bool SameGlyphs(const TGlyphText* a, const TGlyphText* b) noexcept {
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

bool operator==(const TTextStroke& a, const TTextStroke& b) noexcept {
  if (a.at != b.at || a.background != b.background || a.ink != b.ink) return false;
  const TTextGlyphs &p = *a.text, &q = *b.text;
  return &p == &q || (p.text == q.text && p.font == q.font && SameGlyphs(&p.glyphs, &q.glyphs));
}

namespace {

using TShape = decltype(TStroke::shape);

template <std::size_t I>
bool sameAt(const TShape& a, const TShape& b) noexcept {
  return *std::get_if<I>(&a) == *std::get_if<I>(&b);
}

}  // namespace

// Kind by kind, each comparison inline: Difference asks it of every stroke
// of two pictures at every redraw and every take, and the variants' own
// comparison calls through a table of functions.
bool TStroke::SameAs(const TStroke& other) const noexcept {
  static_assert(std::variant_size_v<TShape> == 6, "a case for every kind of stroke");
  if (shape.index() != other.shape.index()) return false;
  switch (shape.index()) {
    case 0: return sameAt<0>(shape, other.shape);
    case 1: return sameAt<1>(shape, other.shape);
    case 2: return sameAt<2>(shape, other.shape);
    case 3: return sameAt<3>(shape, other.shape);
    case 4: return sameAt<4>(shape, other.shape);
    case 5: return sameAt<5>(shape, other.shape);
  }
  return false;
}

TDifference Difference(const std::vector<TStroke>& before, const std::vector<TStroke>& after) noexcept {
  TDifference d;
  while (d.same < before.size() && d.same < after.size() && before[d.same].SameAs(after[d.same])) ++d.same;
  for (std::size_t i = d.same; i < before.size(); ++i) d.box = d.box.united(before[i].box);
  for (std::size_t i = d.same; i < after.size(); ++i) d.box = d.box.united(after[i].box);
  return d;
}

}  // namespace platform
