// A command line as the command processor runs it: the program's name and its
// arguments, taken apart at blanks. No shell is involved, so ; | $( ) and the
// like are plain characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tivro::os {

// A command line taken apart: the first word names the program, the rest is
// split at blanks (Cp437Words). Words are in the system's form, converted
// from code page 437 (Cp437ToSystemText), so paths and tails that came from
// the system arrive byte for byte as they were.
struct CommandLine {
  std::string program;
  std::vector<std::string> arguments;
  std::string text;  // the whole line in readable UTF-8, for logs and messages
};

CommandLine ParseCommandLine(std::string_view cp437Line);

// The argument vector for exec: the program's name as given, then the
// arguments, then the null pointer; it points into the command.
std::vector<char*> ArgumentVector(const CommandLine& command);

}  // namespace tivro::os
