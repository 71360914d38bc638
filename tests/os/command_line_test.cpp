/*
 * Checks that a command line splits at runs of blanks into a program and its arguments, both empty
 * for a blank line.
 */
#include "os/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivro::os {
namespace {

TEST(CommandLine, SplitsAtBlanksAndConvertsToUtf8) {
  struct Case {
    std::string line;
    std::string program;
    std::vector<std::string> arguments;
  };
  // The DOS bytes 94 and E1 each become two UTF-8 bytes. The literals are broken before the e,
  // which would otherwise be read as a hex digit.
  const Case cases[] = {
      {"tl /home/t/tivro.txt  382", "tl", {"/home/t/tivro.txt", "382"}},
      {"  tivro.exe   abc ", "tivro.exe", {"abc"}},
      {"kelvo.exe", "kelvo.exe", {}},
      {"tl gr\x94\xE1"
       "e",
       "tl",
       {"gr\xC3\xB6\xC3\x9F"
        "e"}},
      {"", "", {}},
      {"   ", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandLine command = ParseCommandLine(c.line);
    EXPECT_EQ(command.program, c.program);
    EXPECT_EQ(command.arguments, c.arguments);
  }
  // The text member keeps the double blank.
  EXPECT_EQ(ParseCommandLine("tl a  b").text, "tl a  b");
}

}  // namespace
}  // namespace tivro::os
