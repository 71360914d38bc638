/*
 * Loops over the machine's key reads until one leaves a non-empty key, checking for a leave
 * request before each.
 */
#include "kit/key_wait.h"

#include "pc/current_machine.h"

namespace tivro {

std::string WaitForKey(const std::function<void(std::string& key)>& afterRead) {
  pc::Machine& pc = pc::ThePc();
  std::string key;
  while (key.empty()) {
    if (pc.LeaveRequested()) throw LeaveRequest{};
    key = pc.ReadKey();
    if (afterRead) afterRead(key);
  }
  return key;
}

}  // namespace tivro
