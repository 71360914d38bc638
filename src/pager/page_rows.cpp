/*
 * Lays UTF-8 text out in columns by counting the bytes that begin a character, so that a cut or a
 * wrap falls between characters. PageRows breaks lines into rows, PositionMark turns a place among
 * those rows into a mark, and StatusLine tries ever shorter layouts around that mark until one
 * fits.
 */
#include "pager/page_rows.h"

#include <algorithm>
#include <iterator>

namespace tivro::pager {
namespace {

constexpr std::string_view kWrapped = "umbrochen";
constexpr int kMarkWidth = 4;
constexpr int kLeastGap = 2;

bool StartsCharacter(char byte) {
  // Continuation bytes have the form 10xxxxxx; every other byte counts as one column.
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

int Width(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), StartsCharacter));
}

// The first `columns` characters.
std::string_view Cut(std::string_view utf8, int columns) {
  std::size_t at = 0;
  for (int width = 0; at < utf8.size(); ++at) {
    // Stops at the first byte of the character after the last one wanted. A negative count would
    // never match and would keep the whole text, hence the callers' floor of 0.
    if (StartsCharacter(utf8[at]) && width++ == columns) break;
  }
  return utf8.substr(0, at);
}

// The left text, then the right one ending at the line's end.
std::string Joined(std::string_view left, std::string_view right, int columns) {
  const int gap = std::max(columns - Width(left) - Width(right), 0);
  return std::string(left) + std::string(static_cast<std::size_t>(gap), ' ') +
         std::string(Cut(right, std::max(columns, 0)));
}

std::string ClosedUp(std::string_view keys) {
  std::string closed(keys);
  for (std::size_t at; (at = closed.find("   ")) != std::string::npos;) closed.erase(at, 1);
  return closed;
}

}  // namespace

std::vector<std::string> PageRows(const std::vector<std::string>& lines, int columns) {
  columns = std::max(columns, 1);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string row;
    int width = 0;
    for (const char byte : line) {
      // The wrap waits for the next character, so a line of exactly that many columns leaves no
      // empty row behind it.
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
  // This also catches rows == 0 before the division below.
  if (bottom >= rows) return "Ende";
  return std::to_string(bottom * 100 / rows) + (form == MarkForm::kWords ? " Prozent" : "%");
}

std::string StatusLine(std::string_view keys, std::string_view mark, int columns) {
  // Padded to four columns, "5%" takes as much room as "Ende", so the text before it stays in
  // place.
  const std::string padded =
      mark.empty()
          ? std::string()
          : std::string(static_cast<std::size_t>(std::max(kMarkWidth - Width(mark), 0)), ' ') +
                std::string(mark);
  const std::string closed = ClosedUp(keys);
  const std::string wrapped = std::string(kWrapped) + (padded.empty() ? "" : "  ") + padded;
  const struct {
    std::string_view keys;
    std::string right;
  } ways[] = {{keys, wrapped + " "}, {closed, wrapped}, {closed, padded}};
  for (const auto& way : ways) {
    if (Width(way.keys) + kLeastGap + Width(way.right) <= columns)
      return Joined(way.keys, way.right, columns);
  }
  const auto& last = ways[std::size(ways) - 1];
  // Cut after a whole word.
  std::string_view cut = Cut(last.keys, std::max(columns - Width(last.right) - kLeastGap, 0));
  // If "ab cde" is cut to "ab c", the next byte is no space and the cut goes back to "ab"; a cut
  // that ends at "ab" stands.
  if (cut.size() < last.keys.size() && last.keys[cut.size()] != ' ') {
    const std::size_t space = cut.rfind(' ');
    cut = cut.substr(0, space == std::string_view::npos ? 0 : space);
  }
  return Joined(cut, last.right, columns);
}

}  // namespace tivro::pager
