#include "screen/panel.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "frame/program_state.h"
#include "services/platform/current_machine.h"

namespace tivro {
namespace {

bool Whole(float value) {
  return value == std::floor(value);
}

// The body shows only at offsets that no ring covers, between outerDepth + 1
// and the face. Where the rings close that gap on a well-formed rectangle the
// body is never seen, and painting it would only be overwritten.
bool BodyHidden(const PanelState& p) {
  const float face = p.inset + p.innerDepth;
  const bool whole =
      Whole(p.panelLeft) && Whole(p.panelTop) && Whole(p.panelRight) && Whole(p.panelBottom);
  const bool ringsMeetFace =
      p.outerDepth >= 0 && p.innerDepth >= 0 && p.inset >= 0 && p.outerDepth + 1 >= p.inset;
  const bool faceInside =
      p.panelLeft + face <= p.panelRight - face && p.panelTop + face <= p.panelBottom - face;
  return whole && ringsMeetFace && faceInside;
}

// Whole coordinates well inside the 16-bit range, and rings not too deep:
// no end point reaches the range's ends, so the lines come out the same in
// whole numbers, without rounding each end point, and the same wherever the
// panel is put.
bool WholeAndNear(const PanelState& p) {
  constexpr float kNear = 16384;
  for (const float value : {p.panelLeft, p.panelTop, p.panelRight, p.panelBottom}) {
    if (!Whole(value) || std::fabs(value) > kNear) return false;
  }
  constexpr int kShallow = 4096;
  for (const int value : {p.outerDepth, p.inset, p.innerDepth}) {
    if (std::abs(value) > kShallow) return false;
  }
  return true;
}

// Everything but the place: the other panel, put where this one is, is this one.
bool SameShape(const PanelState& here, PanelState other) {
  SetPanelRectangle(other, here.panelLeft, here.panelTop,
                    here.panelLeft + (other.panelRight - other.panelLeft),
                    here.panelTop + (other.panelBottom - other.panelTop));
  return here == other;
}

template <typename Coordinate>
void GatherPanel(const PanelState& p, Coordinate l, Coordinate t, Coordinate r, Coordinate b,
                 pc::BoxList& boxes) {
  const auto c = static_cast<Coordinate>(p.inset);
  if (!BodyHidden(p)) boxes.FillBox(r, b, l, t, p.bodyColour);
  for (int i = 0; i <= p.outerDepth; ++i) {
    boxes.Line(l + i, t + i, l + i, b - i, p.outerLeftColour);
    boxes.Line(r - i, t + i, l + i, t + i, p.outerTopColour);
    boxes.Line(r - i, b - i, r - i, t + i, p.outerRightColour);
    boxes.Line(r - i, b - i, l + i, b - i, p.outerBottomColour);
  }
  for (int i = 0; i <= p.innerDepth; ++i) {
    boxes.Line(r - c - i, b - c - i, l + c + i, b - c - i, p.innerBottomColour);
    boxes.Line(l + c + i, t + c + i, l + c + i, b - c - i, p.innerLeftColour);
    boxes.Line(l + c + i, t + c + i, r - c - i, t + c + i, p.innerTopColour);
    boxes.Line(r - c - i, b - c - i, r - c - i, t + c + i, p.innerRightColour);
  }
  const auto d = static_cast<Coordinate>(p.innerDepth);
  boxes.FillBox(r - c - d, b - c - d, l + c + d, t + c + d, p.faceColour);
}

// The lines of the last few panels drawn with whole coordinates. A form has
// rows of panels alike, which then are gathered once.
struct GatheredPanel {
  PanelState panel;
  pc::BoxList boxes;
};
std::array<std::optional<GatheredPanel>, 8> gatheredPanels;
std::size_t nextGathered = 0;

const pc::BoxList& GatheredBoxes(const PanelState& p) {
  for (std::optional<GatheredPanel>& gathered : gatheredPanels) {
    if (gathered && SameShape(gathered->panel, p)) {
      gathered->boxes.MoveBy(static_cast<int>(p.panelLeft - gathered->panel.panelLeft),
                             static_cast<int>(p.panelTop - gathered->panel.panelTop));
      gathered->panel = p;
      return gathered->boxes;
    }
  }
  std::optional<GatheredPanel>& gathered = gatheredPanels[nextGathered];
  nextGathered = (nextGathered + 1) % gatheredPanels.size();
  gathered.emplace();
  gathered->panel = p;
  GatherPanel<int>(p, static_cast<int>(p.panelLeft), static_cast<int>(p.panelTop),
                   static_cast<int>(p.panelRight), static_cast<int>(p.panelBottom),
                   gathered->boxes);
  return gathered->boxes;
}

}  // namespace

void DrawPanel() {
  const PanelState& p = program.currentPanel;
  // Gathered and drawn in one go: panels alike are drawn alike, and the large
  // ones repeat most of their rows.
  if (WholeAndNear(p)) {
    pc::ThePc().Video().DrawBoxes(GatheredBoxes(p));
    return;
  }
  pc::BoxList boxes;
  GatherPanel<float>(p, p.panelLeft, p.panelTop, p.panelRight, p.panelBottom, boxes);
  pc::ThePc().Video().DrawBoxes(boxes);
}

void SetRaisedLook(PanelState& panel) {
  panel.outerLeftColour = 15;
  panel.outerTopColour = 15;
  panel.outerRightColour = 8;
  panel.outerBottomColour = 8;
}

void SetPressedLook(PanelState& panel) {
  panel.outerLeftColour = 8;
  panel.outerTopColour = 8;
  panel.outerRightColour = 15;
  panel.outerBottomColour = 15;
}

void SetPanelRectangle(PanelState& panel, float left, float top, float right, float bottom) {
  panel.panelLeft = left;
  panel.panelTop = top;
  panel.panelRight = right;
  panel.panelBottom = bottom;
}

void SetInnerColours(PanelState& panel, std::int16_t colour) {
  panel.innerLeftColour = colour;
  panel.innerTopColour = colour;
  panel.innerRightColour = colour;
  panel.innerBottomColour = colour;
}

}  // namespace tivro
