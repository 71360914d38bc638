// The machine's events as the lines of the headless event log: one JSON object
// each, its kind under "ev" and then what belongs to it. The headless host
// puts its virtual time first and writes them out; a test host keeps them.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "pc/machine_events.h"

namespace tivro::headless {

using EventLine = nlohmann::ordered_json;

class EventLines : public pc::MachineEvents {
 public:
  void ModeSet(pc::VideoMode mode) override;
  void MouseCalled(pc::MouseFunction function) override;
  void ToneStarted(int hertz, int ticks) override;
  void CommandStarted(std::string_view text, pc::RunMode mode) override;
  void ErrorRaised(int number) override;
  void Exited(int code) override;
  void FieldChanged(int row, std::string_view key, std::string_view oldCp437,
                    std::string_view newCp437) override;
  void Saved(std::string_view path, int number, std::string_view cause,
             std::string_view detail) override;
  // Not one of the machine's events: the host's Printed hands it on.
  void TextPrinted(std::string_view cp437);

 protected:
  // A line of the given kind, to which the caller adds its fields.
  static EventLine Line(std::string_view kind);
  virtual void Emit(const EventLine& line) = 0;
};

}  // namespace tivro::headless
