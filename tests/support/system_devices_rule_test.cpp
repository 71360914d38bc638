// The rule every test keeps: it touches only what it made itself. A test
// that handed a program one of the system's devices (a link to /dev/zero, an
// output of /dev/null) would, the day the program's check of it broke, let
// the program replace that device: run as root, as the test command may be,
// that is the machine's own /dev/zero gone. So no test names a path under
// /dev/ but as the target of a shell redirection (the shell opens it; the
// program gets a descriptor, never the name) or as the process's own
// standard streams (/dev/stdin, /dev/stdout, /dev/stderr). The device cases
// use what the test makes (a FIFO, a socket, a pseudo-terminal it opens).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each place on the line where a /dev/ path is named that the rule refuses.
std::vector<std::string> RefusedDevices(const std::string& line) {
  static const std::regex kDevice(R"(/dev/[A-Za-z0-9_./-]*)");
  static const std::regex kRedirectBefore(R"((^|[^A-Za-z0-9_])([0-9]|&)?(<|>|>>)\s*$)");
  static const std::regex kOwnStream(R"(/dev/std(in|out|err)\b.*)");
  std::vector<std::string> refused;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kDevice);
       it != std::sregex_iterator(); ++it) {
    const std::string before = line.substr(0, static_cast<std::size_t>(it->position()));
    const std::string device = it->str();
    if (std::regex_search(before, kRedirectBefore)) continue;
    if (std::regex_match(device, kOwnStream)) continue;
    refused.push_back(device);
  }
  return refused;
}

TEST(SystemDevicesRule, NoTestNamesADeviceOfTheSystemButInARedirection) {
  const fs::path tests = TIVRO_TEST_DIR;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tests)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h" && extension != ".sh" && extension != ".py" &&
        extension != ".cmake" && extension != ".yml") {
      continue;
    }
    if (entry.path().filename() == "system_devices_rule_test.cpp") continue;
    ++files;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      for (const std::string& device : RefusedDevices(line)) {
        ADD_FAILURE() << fs::relative(entry.path(), tests).string() << ":" << number << " names "
                      << device << ": make the test's own (a FIFO, a socket, a "
                      << "pseudo-terminal), or redirect a stream to it";
      }
    }
  }
  EXPECT_GT(files, 100) << "the tests were not found under " << tests;
}

TEST(SystemDevicesRule, TellsARedirectionFromADeviceHandedOn) {
  const struct {
    const char* line;
    bool refused;
  } cases[] = {
      {R"(fs::create_symlink("/dev/null", path);)", true},
      {R"({"tivro-dat show /dev/zero", "..."},)", true},
      {R"("tivro-dat copy tivro.dat /dev/null && ls")", true},
      {R"(Tmux("-f /dev/null new-session");)", true},
      {R"("tivro-dat check - </dev/zero")", false},
      {R"("tivro-dat get x >/dev/full")", false},
      {R"(command + " 2>/dev/null")", false},
      {R"("a &> /dev/null")", false},
      {R"("tivro-dat copy tivro.dat /dev/stdout | cmp - x")", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!RefusedDevices(c.line).empty(), c.refused) << c.line;
  }
}

}  // namespace
