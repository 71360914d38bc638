#include <array>

#include "actions/actions.h"
#include "actions/hit_area.h"
#include "kit/kit_services.h"
#include "kit/mouse.h"
#include "pc/current_machine.h"
#include "screen/setup_screen.h"

namespace tivro {
namespace {

// Tested in this order; area k uses help topic k + 1.
constexpr std::array<HitArea, 13> kHelpAreas = {
    RowArea(1),
    RowArea(2),
    RowArea(3),
    RowArea(4),
    RowArea(5),
    RowArea(6),
    RowArea(7),
    RowArea(8),
    RowArea(9),
    RowArea(10),
    RowArea(11, 24, 312),
    RowArea(11, 324, 617),
    HitArea{24, 535, 416, 458},
};

}  // namespace

Next GeneralHelp() {
  return ShowHelp(program.helpTopics[1]);
}

int ContextHelpArea() {
  if (rightButton != -1) return 0;
  for (std::size_t k = 0; k < kHelpAreas.size(); ++k) {
    if (PointerInside(kHelpAreas[k])) {
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

Next ContextHelp() {
  return ShowHelp(program.helpTopics[ContextHelpArea() + 1]);
}

std::string HelpCommand(const std::string& topic) {
  return "tl " + HomeDirectory() + "tivro.txt " + settings.helpViewerOption + " " + topic;
}

Next ShowHelp(const std::string& topic) {
  pc::Machine& pc = pc::ThePc();
  program.helpTopic = topic;
  pc.ClearScreen();
  MouseHide();
  pc.SetMode(pc::VideoMode::kText);
  pc.Locate(12, 31);
  pc.Print("Lade Hilfedatei ...\r\n");
  pc.RunCommand(HelpCommand(program.helpTopic));
  pc.SetMode(pc::VideoMode::kGraphics);
  program.redrawMode = 0;
  return Next::kDrawSetupScreen;
}

}  // namespace tivro
