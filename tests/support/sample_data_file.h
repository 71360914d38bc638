// The shipped sample data file, line by line, for building test files from it.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tivro::testing {

// Line number (1..78) to its new text, without the line end.
using DataLines = std::map<int, std::string>;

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

// The sample without its last line: reading field 78 runs past the end.
inline std::string SampleWithoutLastLine() {
  std::vector<std::string> lines = SampleLines();
  lines.pop_back();
  return JoinLines(lines);
}

// The sample with another line end in place of CR LF.
inline std::string SampleEndingEveryLineWith(std::string_view end) {
  std::string bytes;
  for (const std::string& line : SampleLines()) bytes += line + std::string(end);
  return bytes;
}

// The sample grown with lines "Zeile N" to `count` lines.
inline std::string SampleGrownTo(std::size_t count) {
  std::vector<std::string> lines = SampleLines();
  while (lines.size() < count) lines.push_back("Zeile " + std::to_string(lines.size() + 1));
  return JoinLines(lines);
}

// The sample with the given lines replaced.
inline std::string SampleWith(const DataLines& replacements) {
  std::vector<std::string> lines = SampleLines();
  for (const auto& [line, text] : replacements) lines.at(line - 1) = text;
  return JoinLines(lines);
}

}  // namespace tivro::testing
