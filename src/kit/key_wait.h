// The kit's wait for a key, the one wait outside the event loop: the error
// handler's (error 7) and the field editor's.
#pragma once

#include <functional>
#include <string>

namespace tivro {

// Thrown when the user closed the window while the front end waited for a key
// outside the event loop; the frame then leaves as ESC does, saving nothing.
struct LeaveRequest {};

// Reads the keyboard until a key comes and gives it. `afterRead` runs after
// every read and may make a key of an empty one (the field editor's right
// button is ESC). A closed window ends the wait with a LeaveRequest.
std::string WaitForKey(const std::function<void(std::string& key)>& afterRead = {});

}  // namespace tivro
