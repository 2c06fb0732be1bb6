#pragma once
// What the program's entry asks of the binding before and while the toolkit
// comes up: whether a display can be had at all, and the toolkit's start-up
// without its own way of failing.

namespace platform {

class TApplication;

// The one line to print when no display can be opened, or empty when the
// environment names one (a last check happens when the toolkit connects)
// (binding).
const char* NoDisplayMessage();

// TApplication::Initialize with the toolkit's start-up messages held back:
// when it cannot reach the display, the process prints one line that names
// what to set and ends with exit code 2, instead of the toolkit's abort; on
// success the held messages follow (binding).
void InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv);

}  // namespace platform
