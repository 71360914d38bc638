#include "pager/page_rows.h"

#include <algorithm>

namespace tivro::pager {
namespace {

bool StartsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::vector<std::string> PageRows(const std::vector<std::string>& lines, int columns) {
  columns = std::max(columns, 1);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string row;
    int width = 0;
    for (const char byte : line) {
      if (StartsCharacter(byte) && width == columns) {
        rows.push_back(std::move(row));
        row.clear();
        width = 0;
      }
      if (StartsCharacter(byte)) ++width;
      row += byte;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string PositionMark(int top, int shownRows, int rows, MarkForm form) {
  const int bottom = top + shownRows;
  if (bottom >= rows) return "Ende";
  return std::to_string(bottom * 100 / rows) + (form == MarkForm::kWords ? " Prozent" : "%");
}

}  // namespace tivro::pager
