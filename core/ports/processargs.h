#pragma once
// The process's own argument memory. On POSIX systems the process list (ps,
// /proc/PID/cmdline), which every local user can read, shows the arguments
// from the very bytes main() received; overwriting them there hides a value
// given on the command line. Where the platform keeps its own copy of the
// command line, nothing can be hidden and the call does nothing.

namespace ProcessArguments {

// Overwrites the characters of one argument in place with zero bytes; false
// where the platform does not show them from there.
bool overwrite(char *argument);

} // namespace ProcessArguments
