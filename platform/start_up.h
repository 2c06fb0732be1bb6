#pragma once
// What the program's entry asks before the toolkit comes up: whether the
// process has room enough for the toolkit (TToolkit in platform/peer.h says
// how much it needs), and the lines that refuse a start-up for want of it.
// Every refusal is one line for stderr that names its cause; the program
// then ends with exit code 2. (Whether a display can be had, and the
// toolkit's start-up without its own way of failing, are the toolkit's:
// TToolkit::NoDisplayMessage and InitializeGuarded.)

#include <string>

namespace platform {

// Whether the process has room enough in its address space for the toolkit
// to start (as much as the toolkit says it needs).
bool EnoughMemoryToStart();

// Whether the process's address space is limited (ulimit -v).
bool AddressSpaceLimited();

// Whether the process may open as many more file descriptors as the toolkit
// says it needs to start (ulimit -n).
bool EnoughFileDescriptorsToStart();

// The line for a start-up with too few file descriptors; it names the limit.
std::string TooFewFileDescriptorsMessage();

// The line for a start-up that ran out of memory; it names the limit on the
// address space when one is set (ulimit -v).
std::string OutOfMemoryMessage();

}  // namespace platform
