#include "os/command_line.h"

#include "base/cp437.h"

namespace tivro::os {

std::vector<char*> ArgumentVector(const CommandLine& command) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.program.c_str()));
  for (const auto& argument : command.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

CommandLine ParseCommandLine(std::string_view cp437Line) {
  CommandLine command;
  command.text = ReadableUtf8(Cp437ToSystemText(cp437Line));
  const std::vector<std::string> words = Cp437Words(cp437Line);
  if (words.empty()) return command;
  command.program = Cp437ToSystemText(words.front());
  for (auto word = words.begin() + 1; word != words.end(); ++word) {
    command.arguments.push_back(Cp437ToSystemText(*word));
  }
  return command;
}

}  // namespace tivro::os
