// How the program ends when the system asks it to.
#pragma once

namespace vcl {

// From now on SIGTERM and SIGINT end the program at once, whatever it is
// doing: a tick, a save, or waiting for an open message box. The processes
// that it started (the helper that shows a message box) end with it.
// Nothing is saved; a save cut short is settled at the next start.
void EndOnTerminationSignals();

}  // namespace vcl
