#pragma once
// What the program's entry asks before and while the toolkit comes up
// (TToolkit in platform/peer.h): whether a display can be had at all, and the
// toolkit's start-up without its own way of failing. Every refusal is one
// line for stderr that names its cause; the program then ends with exit code 2.

#include <string>

namespace platform {

class TApplication;

// The one line to print when no display can be opened, or empty when the
// environment or a -display argument names one (a last check happens when
// the toolkit connects).
std::string NoDisplayMessage(int argc, char** argv);

// TApplication::Initialize with the toolkit's start-up messages held back.
// When the toolkit cannot start (no X server answers, the server refuses the
// connection, the platform plugin is unknown or cannot be loaded, memory runs
// out), the process prints the one line that names the cause and ends here
// with exit code 2, instead of the toolkit's abort. Once it is up, returns the
// line for a display that cannot show the window (too few colours), or empty;
// the held messages follow on stderr. From then on, on an X display, losing
// the connection to it (the server ended or closed it) ends the process with
// one line that says so and exit code 3, where the toolkit would exit(1).
std::string InitializeWithoutToolkitAbort(TApplication& application, int& argc, char** argv);

// Whether the process has room enough in its address space for the toolkit
// to start (as much as the toolkit says it needs).
bool EnoughMemoryToStart();

// Whether the process's address space is limited (ulimit -v).
bool AddressSpaceLimited();

// Whether the process may open file descriptors enough for the toolkit to
// start (GLib aborts the process when it has none left for its wake-up
// pipe; ulimit -n).
bool EnoughFileDescriptorsToStart();

// The line for a start-up with too few file descriptors; it names the limit.
std::string TooFewFileDescriptorsMessage();

// The line for a start-up that ran out of memory; it names the limit on the
// address space when one is set (ulimit -v).
std::string OutOfMemoryMessage();

}  // namespace platform
