// to_cp437: writes a UTF-8 text file in code page 437, the form every text of
// the home takes. The sources stay readable in any editor; a character without
// a code page 437 form stops the build with its line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "base/cp437.h"

namespace {

// The text converted, or the number of the first line that cannot be.
struct Converted {
  std::optional<std::string> bytes;
  int badLine = 0;
};

Converted Convert(const std::string& utf8) {
  Converted result{std::string{}, 0};
  std::istringstream lines(utf8);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::optional<std::string> converted = tivro::Utf8ToCp437(line);
    if (!converted) return Converted{std::nullopt, number};
    *result.bytes += *converted + "\n";
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: to_cp437 IN.txt OUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "to_cp437: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const Converted converted = Convert(utf8);
  if (!converted.bytes) {
    std::cerr << "to_cp437: " << argv[1] << ":" << converted.badLine
              << ": not UTF-8 or a character without a code page 437 form\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << *converted.bytes;
  out.close();
  if (!out) {
    std::cerr << "to_cp437: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
