#include "platform/canvas.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/canvas_raster.h"
#include "platform/fonts.h"

namespace platform {
namespace {

using i64 = std::int64_t;

// Operations recorded and not painted beyond this many are painted at once,
// so a picture drawn without starting over that nobody reads keeps no more.
constexpr std::size_t kMaxRecorded = 1024;
// A picture drawn without ever starting over keeps this many of its
// strokes; then its start counts as unknown.
constexpr std::size_t kMaxPainted = 1024;

}  // namespace

// ---- TBitmap ---------------------------------------------------------------

namespace {
int strideOf(int width) { return (width + 3) & ~3; }  // rows of whole words, for the toolkits that show them
}  // namespace

TBitmap::TBitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  stride_ = strideOf(width_);
  indices_.assign(static_cast<std::size_t>(stride_) * height_, 0);
  palette_.assign(1, 0xFFFFFFFFu);
}

TBitmap::TBitmap(const TBitmap& other) : width_(other.width_), height_(other.height_) {
  other.settle();
  stride_ = other.stride_;
  indices_ = other.indices_;
  palette_ = other.palette_;
  words_ = other.words_;
}

void TBitmap::takePixels(TBitmap& other) noexcept {
  other.settle();
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  indices_ = std::move(other.indices_);
  palette_ = std::move(other.palette_);
  words_ = std::move(other.words_);
  other.indices_.clear();
  other.palette_.clear();
  other.words_.clear();
  other.width_ = other.height_ = other.stride_ = 0;
  ++other.version_;
}

TBitmap::TBitmap(TBitmap&& other) noexcept { takePixels(other); }

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  other.settle();
  written();
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  indices_ = other.indices_;
  palette_ = other.palette_;
  words_ = other.words_;
  return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this == &other) return *this;
  other.settle();
  written();
  takePixels(other);
  return *this;
}

TBitmap::~TBitmap() {
  // A canvas that outlives its bitmap has nothing left to paint on.
  if (pending_) pending_->recorded_.clear();
}

void TBitmap::settlePending() const { pending_->settle(); }

TColor TBitmap::Pixel(int x, int y) const {
  assert(Contains(x, y) && "TBitmap::Pixel outside the bitmap; PixelOr names a colour for outside");
  settle();
  const std::size_t at = static_cast<std::size_t>(y) * stride_ + x;
  return FromWord(Indexed() ? palette_[indices_[at]] : words_[at]);
}

TColor TBitmap::PixelOr(int x, int y, TColor outside) const { return Contains(x, y) ? Pixel(x, y) : outside; }

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (!Contains(x, y)) return;
  written();
  const std::uint32_t word = ToWord(color);
  const std::size_t at = static_cast<std::size_t>(y) * stride_ + x;
  if (makeRoom(&word, 1))
    indices_[at] = indexOf(word);
  else
    words_[at] = word;
}

bool TBitmap::SamePixels(const TBitmap& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (WordAt(x, y) != other.WordAt(x, y)) return false;
  return true;
}

std::uint8_t TBitmap::indexOf(std::uint32_t word) const {
  const auto found = std::find(palette_.begin(), palette_.end(), word);
  assert(found != palette_.end());
  return static_cast<std::uint8_t>(found - palette_.begin());
}

bool TBitmap::makeRoom(const std::uint32_t* words, int n) {
  if (!Indexed()) return false;
  auto missing = [&] {
    std::size_t count = 0;
    for (int i = 0; i < n; ++i)
      if (std::find(palette_.begin(), palette_.end(), words[i]) == palette_.end() &&
          std::find(words, words + i, words[i]) == words + i)
        ++count;
    return count;
  };
  if (palette_.size() + missing() > 256) compactPalette(words, n);
  if (palette_.size() + missing() > 256) {
    widen();
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (std::find(palette_.begin(), palette_.end(), words[i]) == palette_.end()) palette_.push_back(words[i]);
  return true;
}

// Keeps the colours that some pixel has, and those about to be painted.
void TBitmap::compactPalette(const std::uint32_t* keep, int n) {
  bool used[256] = {};
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * stride_;
    for (int x = 0; x < width_; ++x) used[row[x]] = true;
  }
  std::vector<std::uint32_t> kept;
  std::uint8_t to[256] = {};
  for (std::size_t i = 0; i < palette_.size(); ++i)
    if (used[i] || std::find(keep, keep + n, palette_[i]) != keep + n) {
      to[i] = static_cast<std::uint8_t>(kept.size());
      kept.push_back(palette_[i]);
    }
  for (std::uint8_t& index : indices_) index = to[index];
  palette_ = std::move(kept);
}

void TBitmap::widen() {
  std::vector<std::uint32_t> words(indices_.size());
  for (std::size_t i = 0; i < indices_.size(); ++i) words[i] = palette_[indices_[i]];
  words_ = std::move(words);
  indices_.clear();
  palette_.clear();
}

std::uint32_t TBitmap::ToWord(TColor color) {
  color = ColorToRGB(color);
  return 0xFF000000u | (static_cast<std::uint32_t>(color.red()) << 16) |
         (static_cast<std::uint32_t>(color.green()) << 8) | static_cast<std::uint32_t>(color.blue());
}

TColor TBitmap::FromWord(std::uint32_t word) {
  return RGB(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
             static_cast<int>(word & 0xFF));
}

// ---- TFont -----------------------------------------------------------------

int TFont::PixelHeight() const {
  // Size * 96 / 72 rounded to nearest, halves away from zero.
  const i64 scaled = static_cast<i64>(Size) * 96;
  return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
}

// ---- TCanvas: recording ----------------------------------------------------

TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) { shown_.push_back(unknownStroke()); }

TCanvas::~TCanvas() {
  if (recorded_.empty()) return;  // also when the bitmap went first
  try {
    settle();
  } catch (...) {  // for want of memory the pixels stay as they were
    bitmap_->pending_ = nullptr;
  }
}

// Pixels of unknown strokes, over the whole picture: equal to no picture.
TStroke TCanvas::unknownStroke() {
  return TStroke{TUnknownStroke{++unknowns_}, TRect{0, 0, bitmap_->Width(), bitmap_->Height()}};
}

TRect TCanvas::TakeChangedRect() {
  settle();
  const TDifference d = Difference(shown_, painted_);
  // The strokes that the two share may stay as they are.
  shown_.resize(d.same);
  shown_.insert(shown_.end(), painted_.begin() + static_cast<std::ptrdiff_t>(d.same), painted_.end());
  return d.box;
}

namespace {

// A fill of every pixel in one colour: what was drawn before leaves no trace.
bool startsOver(const TStroke& stroke, const TRect& whole) {
  return std::holds_alternative<TFillStroke>(stroke.shape) && stroke.box == whole;
}

}  // namespace

void TCanvas::record(TStroke stroke) {
  TBitmap& bmp = *bitmap_;
  // Another canvas's operations on the same bitmap came first.
  if (bmp.pending_ && bmp.pending_ != this) bmp.pending_->settle();
  const TRect whole{0, 0, bmp.Width(), bmp.Height()};
  stroke.box = stroke.box.intersected(whole);
  if (stroke.box.isEmpty()) stroke.box = TRect{};
  // Redraws made one after another without a read keep one picture's strokes.
  if (startsOver(stroke, whole)) recorded_.clear();
  recorded_.push_back(std::move(stroke));
  bmp.pending_ = this;
  if (recorded_.size() >= kMaxRecorded) settle();
  if (OnChange) OnChange();
}

void TCanvas::FillRect(const TRect& rect) { record(TStroke{TFillStroke{rect, TBitmap::ToWord(Brush.Color)}, rect}); }

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_, to{x, y};
  penPos_ = to;
  // The pixels lie between the two ends.
  const TRect box{std::min(from.x, to.x), std::min(from.y, to.y), raster::ClampToInt(i64{std::max(from.x, to.x)} + 1),
                  raster::ClampToInt(i64{std::max(from.y, to.y)} + 1)};
  record(TStroke{TLineStroke{from, to, TBitmap::ToWord(Pen.Color)}, box});
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  // Which pixels it paints is known once it has run; until then it may
  // reach any of them.
  record(TStroke{TFloodStroke{TPoint{x, y}, TBitmap::ToWord(color), style == TFillStyle::fsBorder,
                              TBitmap::ToWord(Brush.Color), nullptr},
                 TRect{0, 0, bitmap_->Width(), bitmap_->Height()}});
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const TRect box{x1, y1, x2, y2};
  record(TStroke{TEllipseStroke{box, TBitmap::ToWord(Pen.Color), TBitmap::ToWord(Brush.Color)}, box});
}

// ---- TextOut ---------------------------------------------------------------
// Glyphs are drawn without antialiasing, so each pixel is either glyph or
// not, and a text's glyph pixels do not depend on where it is drawn. Each
// text is therefore asked of the glyph source once, as a mask of pixel runs,
// and every TextOut then paints those runs in the font colour on the bitmap
// itself, clipped like the other primitives. That keeps the toolkit's painter
// out of every redraw (it cost more than the labels' pixels). The stroke
// keeps the glyphs as they were when it was drawn.

namespace {

TGlyphFont glyphFontOf(const TFont& font) {
  return TGlyphFont{font.Name.empty() ? std::string(kWindowFace) : font.Name, std::max(1, font.PixelHeight()),
                    font.Bold};
}

}  // namespace

int TCanvas::TextWidth(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.width; }

int TCanvas::TextHeight(const std::string& text) const { return GlyphsOf(glyphFontOf(Font), text).mask.height; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TGlyphFont font = glyphFontOf(Font);
  const TGlyphText& glyphs = GlyphsOf(font, text);
  // The previous picture's same text shares its glyphs; the source's own
  // list may let them go before the picture is painted.
  TStroke stroke{TTextStroke{TPoint{x, y}, TBitmap::ToWord(Brush.Color), TBitmap::ToWord(Font.Color), nullptr}, {}};
  TTextStroke& drawn = std::get<TTextStroke>(stroke.shape);
  for (const std::vector<TStroke>* strokes : {&recorded_, &painted_})
    for (const TStroke& other : *strokes) {
      const auto* was = std::get_if<TTextStroke>(&other.shape);
      if (!drawn.text && was && was->text->text == text && was->text->font == font &&
          SameGlyphs(&was->text->glyphs, &glyphs)) {
        drawn.text = was->text;
        stroke.held = other.held;
      }
    }
  if (!drawn.text) {
    auto made = std::make_shared<const TTextGlyphs>(TTextGlyphs{std::move(font), text, glyphs});
    drawn.text = made.get();
    stroke.held = std::move(made);
  }
  const TRect& b = glyphs.bounds;
  stroke.box = TRect{raster::ClampToInt(i64{x} + b.Left), raster::ClampToInt(i64{y} + b.Top),
                     raster::ClampToInt(i64{x} + b.Right), raster::ClampToInt(i64{y} + b.Bottom)};
  record(std::move(stroke));
}

// ---- TCanvas: painting -----------------------------------------------------

namespace {

// The colours that a stroke paints with (a flood fill's first is the colour
// it looks for), in the order they enter the palette; returns how many.
int coloursOf(const TStroke& stroke, std::uint32_t (&w)[2]) {
  const auto& shape = stroke.shape;
  if (const auto* s = std::get_if<TFillStroke>(&shape)) return w[0] = s->color, 1;
  if (const auto* s = std::get_if<TLineStroke>(&shape)) return w[0] = s->color, 1;
  if (const auto* s = std::get_if<TEllipseStroke>(&shape)) return w[0] = s->pen, w[1] = s->brush, 2;
  if (const auto* s = std::get_if<TTextStroke>(&shape)) return w[0] = s->background, w[1] = s->ink, 2;
  if (const auto* s = std::get_if<TFloodStroke>(&shape)) return w[0] = s->key, w[1] = s->fill, 2;
  return 0;
}

// Paints a stroke with its colours c as the surface keeps them. A flood
// fill runs on the whole picture and keeps what it painted.
template <typename P>
void paintOn(const raster::TSurface<P>& surface, TStroke& stroke, const TRect& clip, const P (&c)[2]) {
  auto& shape = stroke.shape;
  if (std::holds_alternative<TFillStroke>(shape)) {
    raster::Fill(surface, clip, stroke.box, c[0]);
  } else if (const auto* s = std::get_if<TLineStroke>(&shape)) {
    raster::Line(surface, clip, s->from, s->to, c[0]);
  } else if (const auto* s = std::get_if<TEllipseStroke>(&shape)) {
    raster::Ellipse(surface, clip, s->box, c[0], c[1]);
  } else if (const auto* s = std::get_if<TTextStroke>(&shape)) {
    raster::Text(surface, clip, s->at, s->text->glyphs.mask, c[0], c[1]);
  } else if (auto* s = std::get_if<TFloodStroke>(&shape)) {
    auto runs = std::make_shared<std::vector<TFillRun>>();
    stroke.box = raster::FloodFill(surface, s->seed, c[0], c[1], s->border, *runs);
    s->runs = runs.get();
    stroke.held = std::move(runs);
  }
}

}  // namespace

// Paints with the stroke's colours as the bitmap keeps them: palette
// indices (the colours entered first), or words.
template <typename F>
void TCanvas::withPixels(const TStroke& stroke, F&& paint) {
  TBitmap& bmp = *bitmap_;
  std::uint32_t words[2] = {};
  const int n = coloursOf(stroke, words);
  if (bmp.makeRoom(words, n)) {
    std::uint8_t c[2] = {};
    for (int i = 0; i < n; ++i) c[i] = bmp.indexOf(words[i]);
    paint(raster::TSurface<std::uint8_t>{bmp.indices_.data(), bmp.Width(), bmp.Height(), bmp.stride_}, c);
  } else {
    paint(raster::TSurface<std::uint32_t>{bmp.words_.data(), bmp.Width(), bmp.Height(), bmp.stride_}, words);
  }
}

void TCanvas::paint(TStroke& stroke, const TRect& clip) {
  withPixels(stroke, [&](const auto& surface, const auto& c) { paintOn(surface, stroke, clip, c); });
}

// Paints what is recorded. Without a fill of the whole picture among it,
// every stroke is painted in turn on the pixels as they stand. With one, the
// picture from the last such fill on is compared with the one that the
// pixels show: only inside the box where the two differ is it painted again,
// every stroke clipped to that box. A flood fill before the difference
// paints the runs it painted last time; one after it runs again, on the
// whole picture, as its box (the whole picture until it has run) says.
void TCanvas::settle() {
  TBitmap& bmp = *bitmap_;
  if (bmp.pending_ == this) bmp.pending_ = nullptr;
  if (recorded_.empty()) return;
  const TRect whole{0, 0, bmp.Width(), bmp.Height()};
  if (bmp.version_ != paintedVersion_) pixelsKnown_ = false;  // written by someone else since

  std::size_t start = recorded_.size();
  while (start > 0 && !startsOver(recorded_[start - 1], whole)) --start;
  if (start == 0) {
    // On top of the pixels as they stand.
    for (TStroke& stroke : recorded_) paint(stroke, whole);
    if (painted_.size() + recorded_.size() > kMaxPainted) {
      painted_.clear();
      painted_.push_back(unknownStroke());
    }
    painted_.insert(painted_.end(), std::make_move_iterator(recorded_.begin()),
                    std::make_move_iterator(recorded_.end()));
  } else {
    // Starts over: the strokes before the last whole fill leave no trace.
    std::vector<TStroke> next(std::make_move_iterator(recorded_.begin() + static_cast<std::ptrdiff_t>(start - 1)),
                              std::make_move_iterator(recorded_.end()));
    const TDifference d = pixelsKnown_ ? Difference(painted_, next) : TDifference{0, whole};
    const TRect& clip = d.box;
    for (std::size_t i = 0; i < next.size(); ++i) {
      TStroke& stroke = next[i];
      if (auto* fill = std::get_if<TFloodStroke>(&stroke.shape); fill && i < d.same) {
        // The same fill on the same pixels: the same runs.
        fill->runs = std::get<TFloodStroke>(painted_[i].shape).runs;
        stroke.held = painted_[i].held;
        stroke.box = painted_[i].box;
        if (clip.intersected(stroke.box).isEmpty()) continue;
        withPixels(stroke, [&](const auto& surface, const auto& c) { raster::Runs(surface, clip, *fill->runs, c[1]); });
        continue;
      }
      if (!clip.intersected(stroke.box).isEmpty()) paint(stroke, clip);
    }
    painted_ = std::move(next);
    pixelsKnown_ = true;
  }
  recorded_.clear();
  paintedVersion_ = ++bmp.version_;
}

}  // namespace platform
