#include "support/run_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/scratch_directory.h"

namespace tivro::testing {
namespace {

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramResult RunBuiltProgram(const std::string& program,
                              const std::vector<std::string>& arguments) {
  ScratchDirectory capture;
  const bool fullPath = program.starts_with('/');
  std::string command = Quoted(fullPath ? program : std::string(TIVRO_APPS_DIR) + "/" + program);
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  command +=
      " >" + Quoted(capture.File("out")) + " 2>" + Quoted(capture.File("err")) + " </dev/null";
  const int raw = std::system(command.c_str());
  ProgramResult result;
  // std::system gives the wait status: the exit code sits in the second byte
  // when the low seven bits (the signal) are zero.
  if (raw != -1 && (raw & 0x7F) == 0) result.status = (raw >> 8) & 0xFF;
  result.out = capture.Read("out");
  result.err = capture.Read("err");
  return result;
}

}  // namespace tivro::testing
