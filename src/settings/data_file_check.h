// What the front end would do silently with a data file: the findings of
// `tivro-dat check`, one sentence each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tivro {

// Empty when the file loads as it stands and a save would keep every value:
// no missing fields, no field spilling into the next, nothing after line 78,
// no value the load changes, a save rounds or the next load reads otherwise, CR LF line ends
// throughout, and no text the setup screen cannot show as it is (too long for its value field, or
// holding a control character).
std::vector<std::string> CheckDataFile(std::string_view bytes);

}  // namespace tivro
