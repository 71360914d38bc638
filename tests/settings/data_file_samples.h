// The shipped sample data file, line by line, for building test files from it.
#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tivro::testing {

inline std::string SampleBytes() {
  std::ifstream in(TIVRO_ASSETS_DIR "/tivro.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a file that ends every line with CR LF, without their ends.
inline std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The sample's lines; lines[0] is line 1.
inline std::vector<std::string> SampleLines() {
  return SplitLines(SampleBytes());
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The sample with some lines (numbered from 1) replaced.
inline std::string SampleWith(std::initializer_list<std::pair<int, std::string>> replacements) {
  std::vector<std::string> lines = SampleLines();
  for (const auto& [line, text] : replacements) lines.at(line - 1) = text;
  return JoinLines(lines);
}

}  // namespace tivro::testing
