/*
 * Shows the help viewer on a topic, either the general one or the one for the area under a right
 * click. Both ways end in ShowHelp, which switches to text mode for the viewer and back, and
 * therefore asks for a drawing of the setup screen.
 */
#include <array>

#include "actions/actions.h"
#include "actions/hit_area.h"
#include "kit/kit_services.h"
#include "kit/mouse.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "screen/setup_screen.h"

namespace tivro {
namespace {

// Tested in this order; area k uses help topic k + 1.
constexpr std::array<HitArea, 13> kHelpAreas = {
    FormRow(1).hit,
    FormRow(2).hit,
    FormRow(3).hit,
    FormRow(4).hit,
    FormRow(5).hit,
    FormRow(6).hit,
    FormRow(7).hit,
    FormRow(8).hit,
    FormRow(9).hit,
    FormRow(10).hit,
    kPathOption.hit,
    kPasswordOption.hit,
    HitArea{24, 535, 416, 458},  // the buttons' band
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
  // Area 3, for instance, takes helpTopics[4], as topic 1 is the general one. The chain runs this
  // only when the area is above 0.
  return ShowHelp(program.helpTopics[ContextHelpArea() + 1]);
}

std::string HelpCommand(const std::string& topic) {
  // Nothing is put between directory and file name, so HomeDirectory must bring its own separator
  // at the end.
  return "tl " + HomeDirectory() + "tivro.txt " + settings.helpViewerOption + " " + topic;
}

Next ShowHelp(const std::string& topic) {
  pc::Machine& pc = pc::ThePc();
  program.helpTopic = topic;
  pc.ClearScreen();
  MouseHide();
  pc.SetMode(pc::VideoMode::kText);
  pc.Locate(12, 31);
  PrintMessage("Lade Hilfedatei ...\r\n");
  pc.RunCommand(HelpCommand(program.helpTopic));
  pc.SetMode(pc::VideoMode::kGraphics);
  program.redrawMode = 0;
  return Next::kDrawSetupScreen;
}

}  // namespace tivro
