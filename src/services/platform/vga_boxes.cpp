// Boxes drawn together. The pixels are always those of the boxes filled one
// after the other; what changes is how often each pixel is written:
// - boxes seen before, elsewhere on the screen, that covered all of their
//   extent: their pixels were kept and are copied (a form has many fields
//   alike, and each is a dozen lines);
// - a tall group: rows inside which no box begins or ends look alike, so such
//   a run of rows is composed once and repeated (a panel as large as the
//   screen, whose ring columns would otherwise be written once per ring);
// - otherwise box by box.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "services/platform/vga.h"

namespace tivro::pc {
namespace {

// Below this many rows, composing a row and repeating it costs more than
// filling the boxes' pieces.
constexpr int kMinRepeatedRows = 24;
// Groups up to this many pixels are kept once composed.
constexpr int kMaxKeptPixels = 32 * 1024;
constexpr std::size_t kKeptGroups = 8;
// Never a colour: marks what no box covered while composing.
constexpr std::uint8_t kUncovered = 0xFF;

struct Rect {
  int left, top, right, bottom;  // inclusive
  std::uint8_t colour;
};

struct Rows {
  int first, last;
};

struct Span {
  int left, right;
};

// An item's box, shifted by (dx, dy).
Rect Normalised(const BoxList::Item& item, int dx, int dy) {
  return {std::min(item.x1, item.x2) + dx, std::min(item.y1, item.y2) + dy,
          std::max(item.x1, item.x2) + dx, std::max(item.y1, item.y2) + dy,
          static_cast<std::uint8_t>(item.colour)};
}

// False when nothing of the box is on the screen.
bool ClipToScreen(Rect& rect) {
  rect.left = std::max(rect.left, 0);
  rect.right = std::min(rect.right, Vga::kWidth - 1);
  rect.top = std::max(rect.top, 0);
  rect.bottom = std::min(rect.bottom, Vga::kHeight - 1);
  return rect.left <= rect.right && rect.top <= rect.bottom;
}

// On the screen.
Rect ExtentOf(const BoxList& list) {
  const auto [left, top, right, bottom] = list.Extent();
  const int x = list.OriginX();
  const int y = list.OriginY();
  return {left + x, top + y, right + x, bottom + y, 0};
}

bool OnScreen(const Rect& extent) {
  return extent.left >= 0 && extent.top >= 0 && extent.right < Vga::kWidth &&
         extent.bottom < Vga::kHeight;
}

long long PixelsOf(const Rect& extent) {
  return static_cast<long long>(extent.right - extent.left + 1) * (extent.bottom - extent.top + 1);
}

void Fill(std::uint8_t* pixels, int count, std::uint8_t colour) {
  std::memset(pixels, colour, static_cast<std::size_t>(count));
}

// The seams between repeated rows are a few bytes; fixed-size copies stay inline.
void CopyFew(std::uint8_t* target, const std::uint8_t* source, int count) {
  if (count >= 8 && count <= 16) {
    std::memcpy(target, source, 8);
    std::memcpy(target + count - 8, source + count - 8, 8);
  } else {
    std::memcpy(target, source, static_cast<std::size_t>(count));
  }
}

// A row of a kept group. Up to a few hundred bytes, 32 at a time in line
// beats the C library here, whose wide moves start slowly for such lengths.
void CopyRow(std::uint8_t* target, const std::uint8_t* source, int count) {
  if (count < 32 || count > 512) {
    std::memcpy(target, source, static_cast<std::size_t>(count));
    return;
  }
  int done = 0;
  for (; done + 32 <= count; done += 32) std::memcpy(target + done, source + done, 32);
  if (done < count) std::memcpy(target + count - 32, source + count - 32, 32);  // overlapping
}

// Runs of rows inside which no box begins or ends, long enough to repeat.
std::vector<Rows> RepeatedRows(const std::vector<Rect>& rects) {
  std::vector<int> edges;
  edges.reserve(rects.size() * 2);
  for (const Rect& rect : rects) {
    edges.push_back(rect.top);
    edges.push_back(rect.bottom + 1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<Rows> runs;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    if (edges[k + 1] - edges[k] >= kMinRepeatedRows) runs.push_back({edges[k], edges[k + 1] - 1});
  }
  return runs;
}

bool Crosses(const Rect& rect, Rows run) {
  return rect.top <= run.first && rect.bottom >= run.last;
}

// The columns the boxes crossing a run cover, merged, left to right.
std::vector<Span> CoveredColumns(const std::vector<Rect>& rects, Rows run) {
  std::vector<Span> spans;
  for (const Rect& rect : rects) {
    if (Crosses(rect, run)) spans.push_back({rect.left, rect.right});
  }
  std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.left < b.left; });
  std::vector<Span> merged;
  for (const Span& span : spans) {
    if (!merged.empty() && span.left <= merged.back().right + 1) {
      merged.back().right = std::max(merged.back().right, span.right);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

// Whole rows lie end to end in memory. The row's longest run of one colour is
// filled across a band of rows at once; between two rows only the seam, the
// columns right of that run and left of it in the next row, is put back.
void RepeatWholeRows(const std::array<std::uint8_t, Vga::kWidth>& row, std::uint8_t* first,
                     int rows) {
  int runLeft = 0;
  int runRight = 0;
  for (int start = 0; start < Vga::kWidth;) {
    const std::uint64_t same = 0x0101010101010101 * row[start];
    int end = start;  // the run's last column, found 8 columns at a time
    for (std::uint64_t next = 0; end + 8 < Vga::kWidth; end += 8) {
      std::memcpy(&next, row.data() + end + 1, 8);
      if (next != same) break;
    }
    while (end + 1 < Vga::kWidth && row[end + 1] == row[start]) ++end;
    if (end - start > runRight - runLeft) {
      runLeft = start;
      runRight = end;
    }
    start = end + 1;
  }
  std::array<std::uint8_t, Vga::kWidth> seam{};
  const int afterRun = Vga::kWidth - 1 - runRight;
  std::memcpy(seam.data(), row.data() + runRight + 1, static_cast<std::size_t>(afterRun));
  std::memcpy(seam.data() + afterRun, row.data(), static_cast<std::size_t>(runLeft));
  const int seamLength = afterRun + runLeft;
  const int runLength = runRight - runLeft + 1;

  constexpr int kBandRows = 16;  // a band stays in the first-level cache while its seams go in
  for (int done = 0; done < rows; done += kBandRows) {
    const int count = std::min(kBandRows, rows - done);
    std::uint8_t* band = first + static_cast<std::ptrdiff_t>(done) * Vga::kWidth;
    Fill(band + runLeft, (count - 1) * Vga::kWidth + runLength, row[runLeft]);
    CopyFew(band, row.data(), runLeft);
    for (int k = 0; k + 1 < count; ++k) {
      CopyFew(band + k * Vga::kWidth + runRight + 1, seam.data(), seamLength);
    }
    CopyFew(band + (count - 1) * Vga::kWidth + runRight + 1, row.data() + runRight + 1, afterRun);
  }
}

// Composes the row the boxes give inside the run and repeats it on every row
// of the run, on the columns they cover.
void RepeatRow(const std::vector<Rect>& rects, Rows run, std::uint8_t* framebuffer) {
  std::array<std::uint8_t, Vga::kWidth> row{};
  for (const Rect& rect : rects) {
    if (Crosses(rect, run)) Fill(row.data() + rect.left, rect.right - rect.left + 1, rect.colour);
  }
  const std::vector<Span> covered = CoveredColumns(rects, run);
  std::uint8_t* first = framebuffer + static_cast<std::ptrdiff_t>(run.first) * Vga::kWidth;
  const int rows = run.last - run.first + 1;
  if (covered.size() == 1 && covered[0].left == 0 && covered[0].right == Vga::kWidth - 1) {
    RepeatWholeRows(row, first, rows);
    return;
  }
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* line = first + static_cast<std::ptrdiff_t>(y) * Vga::kWidth;
    for (const Span span : covered) {
      std::memcpy(line + span.left, row.data() + span.left,
                  static_cast<std::size_t>(span.right - span.left + 1));
    }
  }
}

}  // namespace

void Vga::DrawBoxes(const BoxList& list) {
  if (list.Size() == 0) return;
  if (!list.AnySlanted()) {
    const Rect extent = ExtentOf(list);
    if (OnScreen(extent) && PixelsOf(extent) <= kMaxKeptPixels) {
      if (DrawKeptGroup(list, extent.left, extent.top, extent.right, extent.bottom)) return;
    } else if (extent.bottom - extent.top + 1 >= kMinRepeatedRows && DrawRepeatingRows(list)) {
      return;
    }
  }
  DrawOneByOne(list);
}

void Vga::DrawOneByOne(const BoxList& list) {
  const int x = list.OriginX();
  const int y = list.OriginY();
  for (std::size_t k = 0; k < list.Size(); ++k) {
    const BoxList::Item& item = list.At(k);
    if (item.slanted != 0) {
      DrawLine(item.x1 + x, item.y1 + y, item.x2 + x, item.y2 + y, item.colour);
    } else {
      FillPixels(item.x1 + x, item.y1 + y, item.x2 + x, item.y2 + y, item.colour);
    }
  }
}

bool Vga::DrawRepeatingRows(const BoxList& list) {
  std::vector<Rect> rects;
  rects.reserve(list.Size());
  for (std::size_t k = 0; k < list.Size(); ++k) {
    Rect rect = Normalised(list.At(k), list.OriginX(), list.OriginY());
    if (ClipToScreen(rect)) rects.push_back(rect);
  }
  const std::vector<Rows> runs = RepeatedRows(rects);
  if (runs.empty()) return false;
  for (const Rows run : runs) RepeatRow(rects, run, framebuffer_.data());
  // The rows outside the runs, box by box in their order.
  for (const Rect& rect : rects) {
    int from = rect.top;
    for (const Rows run : runs) {
      if (run.last < from) continue;
      if (run.first > rect.bottom) break;
      if (run.first > from) FillPixels(rect.left, from, rect.right, run.first - 1, rect.colour);
      from = run.last + 1;
    }
    if (from <= rect.bottom) FillPixels(rect.left, from, rect.right, rect.bottom, rect.colour);
  }
  Changed();
  return true;
}

bool BoxList::SameItems(const std::vector<Item>& items) const {
  if (items.size() != Size()) return false;
  if (std::memcmp(kept_.data(), items.data(), count_ * sizeof(Item)) != 0) return false;
  return std::equal(more_.begin(), more_.end(), items.begin() + kKept,
                    [](Item a, Item b) { return std::memcmp(&a, &b, sizeof(Item)) == 0; });
}

bool Vga::DrawKeptGroup(const BoxList& list, int left, int top, int right, int bottom) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const KeptGroup* found = nullptr;
  for (const KeptGroup& group : keptGroups_) {
    if (group.width == width && group.height == height && list.SameItems(group.items)) {
      found = &group;
      break;
    }
  }
  if (found == nullptr) {
    KeptGroup group;
    group.width = width;
    group.height = height;
    group.pixels.assign(static_cast<std::size_t>(width) * height, kUncovered);
    // From the list's origin to the extent's corner.
    const int dx = list.OriginX() - left;
    const int dy = list.OriginY() - top;
    for (std::size_t k = 0; k < list.Size(); ++k) {
      group.items.push_back(list.At(k));
      const Rect box = Normalised(list.At(k), dx, dy);
      for (int y = box.top; y <= box.bottom; ++y) {
        Fill(&group.pixels[static_cast<std::size_t>(y) * width + box.left],
             box.right - box.left + 1, box.colour);
      }
    }
    // Where no box reaches, the screen shows through: such a group is not kept.
    if (std::find(group.pixels.begin(), group.pixels.end(), kUncovered) != group.pixels.end()) {
      return false;
    }
    if (keptGroups_.size() < kKeptGroups) {
      keptGroups_.push_back(std::move(group));
      found = &keptGroups_.back();
    } else {
      keptGroups_[nextKeptGroup_] = std::move(group);
      found = &keptGroups_[nextKeptGroup_];
      nextKeptGroup_ = (nextKeptGroup_ + 1) % kKeptGroups;
    }
  }
  std::uint8_t* target = &framebuffer_[static_cast<std::size_t>(top) * kWidth + left];
  for (int y = 0; y < height; ++y, target += kWidth) {
    CopyRow(target, &found->pixels[static_cast<std::size_t>(y) * width], width);
  }
  Changed();
  return true;
}

}  // namespace tivro::pc
