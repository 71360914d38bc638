#include <array>

#include "actions/actions.h"
#include "screen/setup_screen.h"
#include "services/kit_services.h"
#include "services/mouse.h"
#include "services/platform/current_machine.h"

namespace tivro {
namespace {

struct HelpArea {
  int x1, x2, y1, y2;
};

// Tested in this order; area k uses help topic k + 1.
constexpr std::array<HelpArea, 13> kHelpAreas = {{
    {24, 617, 58, 81},
    {24, 617, 90, 113},
    {24, 617, 122, 145},
    {24, 617, 154, 177},
    {24, 617, 186, 209},
    {24, 617, 218, 241},
    {24, 617, 250, 273},
    {24, 617, 282, 305},
    {24, 617, 314, 337},
    {24, 617, 346, 369},
    {24, 312, 378, 401},
    {324, 617, 378, 401},
    {24, 535, 416, 458},
}};

}  // namespace

Next GeneralHelp() {
  return ShowHelp(program.helpTopics[1]);
}

int ContextHelpArea() {
  if (rightButton != -1) return 0;
  for (std::size_t k = 0; k < kHelpAreas.size(); ++k) {
    const HelpArea& area = kHelpAreas[k];
    if (area.x1 < mouseX && mouseX < area.x2 && area.y1 < mouseY && mouseY < area.y2) {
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
