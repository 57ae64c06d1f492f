// A directory tree removed when a signal ends the process: the one place
// that holds state for a signal handler.
#pragma once

#include <string>

namespace xlatsrc::platform {

// Removes the directory `path` and everything in it without following a
// link, through system calls alone, so that a signal handler may call it.
void remove_tree(const char* path);

// From now on a signal that ends the process (an interrupt, a termination, a
// hang-up, a broken pipe, a crash) first removes the tree at `path`, then
// ends the process as the signal does. A signal ignored until now stays
// ignored. One tree at a time.
void remove_on_signal(const std::string& path);

// Gives the signals back the actions they had before remove_on_signal.
void stop_removing_on_signal();

}  // namespace xlatsrc::platform
