#pragma once

// Whether a running child still writes to us: its standard output and error are our
// pipe until it closes or redirects them. Read from /proc; the runner's process object
// reports the end of the output only once the child has ended.

#include <QtGlobal>

// True when the process is alive and neither its fd 1 nor its fd 2 is a pipe any more.
// False when it cannot be told (no such process, /proc unreadable).
bool ChildOutputClosed(qint64 pid);
