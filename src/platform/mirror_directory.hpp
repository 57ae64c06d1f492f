// The private directory that holds one compile's mirror tree: made in the
// user's own directory of the system's temporary directory, held by the run
// while it lives, and removed with everything in it when the run ends, also
// when a signal ends it. Mirrors that killed runs left are removed by later ones.
#pragma once

#include <cstdint>
#include <string>

namespace xlatsrc::platform {

class mirror_directory {
public:
    // Makes the directory `name` (the same for the same compile each time, so
    // that a compiler cache behind the launcher sees the same paths), after
    // removing what a run that nobody holds any more left under that name;
    // a directory of a unique name where a run of the same compile holds
    // it. Removes the user's mirrors that no run has held for a minute.
    // From then until the object goes, a signal that ends the process first
    // removes the directory. Throws std::runtime_error when none can be made.
    explicit mirror_directory(const std::string& name);
    mirror_directory(const mirror_directory&) = delete;
    mirror_directory& operator=(const mirror_directory&) = delete;
    // Removes the directory and everything in it.
    ~mirror_directory();

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::intptr_t lock_;  // what holds the directory for this run
};

}  // namespace xlatsrc::platform
