// The settings model: one value per line of the data file, in file order.
// Texts are code page 437 bytes; UTF-8 is made only at the edges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tivro {

[[noreturn]] void RaiseSubscriptOutOfRange(int number, int size);

// A list whose entries are numbered from 1, as the data file and the screen
// count them; there is no entry 0.
template <typename T, std::size_t N>
class NumberedList {
 public:
  static constexpr int kSize = static_cast<int>(N);

  T& operator[](int number) { return entries_[Index(number)]; }
  const T& operator[](int number) const { return entries_[Index(number)]; }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const NumberedList&) const = default;

 private:
  static std::size_t Index(int number) {
    if (number < 1 || number > kSize) RaiseSubscriptOutOfRange(number, kSize);
    return static_cast<std::size_t>(number - 1);
  }

  std::array<T, N> entries_{};
};

struct Settings {
  float keptNumber1 = 0;
  float keptNumber2 = 0;
  float keptNumber3 = 0;
  std::int16_t keptNumber4 = 0;
  float keptNumber5 = 0;
  float keptNumber6 = 0;
  NumberedList<std::string, 7> pathList;
  float keptNumber7 = 0;
  std::string helpViewerOption;
  std::string soundSwitch;
  std::string dosSwitch;
  std::string msbackupSetup;
  std::string afterCopyAction;
  std::string backupProgram;
  float keptNumber8 = 0;
  std::string scannerName;
  std::string scannerOptions;
  std::string deleteBeforePacking;
  NumberedList<std::string, 24> pageLines;
  NumberedList<std::string, 10> pairTextA;
  NumberedList<std::string, 10> pairTextB;
  double keptDouble = 0;
  std::string textHeaderName;
  std::string keptText1;
  std::string passwordModeText;
  std::string pathSwitchesA;
  std::string pathSwitchesB;
  std::string keptText2;
  float pathModeFlag = 0;
  std::string pathModeText;
  float keptNumber9 = 0;

  // The three paths the form shows are entries of pathList, not fields of their own.
  std::string& copyPath1() { return pathList[4]; }
  std::string& copyPath2() { return pathList[5]; }
  std::string& workDir() { return pathList[7]; }
  const std::string& copyPath1() const { return pathList[4]; }
  const std::string& copyPath2() const { return pathList[5]; }
  const std::string& workDir() const { return pathList[7]; }

  bool operator==(const Settings&) const = default;
};

// The program-wide settings, filled by the load and written by the save.
extern Settings settings;

}  // namespace tivro
