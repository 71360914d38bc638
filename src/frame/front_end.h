// The front end as a whole: start, the setup screen and its event loop, the
// error handler with its restarts, and the way out.
#pragma once

namespace tivro {

// Runs the front end on the attached machine (pc::AttachPc) from the start to
// its end and gives the exit status: 0 after leaving to the text screen, 1 when
// it could not start (no VGA, no data file) or had to leave because of errors,
// or the code of the program that a hand-over ran in its place.
int FrontEndMain();

}  // namespace tivro
