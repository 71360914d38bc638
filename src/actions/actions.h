// The actions the event loop's chain runs. Each one ends by saying where the
// control flow goes: back into the loop, a drawing of the screen, or the end.
#pragma once

#include <string_view>

#include "settings/program_state.h"

namespace tivro {

// Field rows: edit field n (1..9) in place.
Next EditRowAction(int field);

// The three two-valued options. Each holds only while its setting has one of
// its two texts; otherwise the key or click does nothing.
bool SourceFileToggleApplies();
Next ToggleSourceFile();
bool PathStructureToggleApplies();
Next TogglePathStructure();
bool PasswordToggleApplies();
Next TogglePassword();

// Save, and the defaults button with the defaults action behind it.
Next SaveAction();
Next DefaultsAction();
Next ResetToDefaults();

// Help: the viewer on the general topic or on the topic of the area under a
// right click.
Next GeneralHelp();
// The context help area (1..13 in the order of the topics after the general
// one) under the pointer while the right button is down; 0 for none.
int ContextHelpArea();
Next ContextHelp();
Next ShowHelp(const std::string& topic);
// The viewer's command line for a topic.
std::string HelpCommand(const std::string& topic);

// Runs a sibling program in place of the front end.
Next HandOver(std::string_view program);

}  // namespace tivro
