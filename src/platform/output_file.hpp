// The output file, replaced as a whole: the translation goes to a temporary
// file beside it that takes its place only when the run has succeeded, so a
// failed or interrupted run leaves the previous output exactly as it was.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

class output_file final : public byte_sink {
public:
    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // Removes the temporary file of a run that did not commit.
    ~output_file() override;

    // Prepares to replace `path`, or the file its links reach; a device or
    // FIFO is written in place. False when that is not possible: also for a
    // directory, a loop of links, a link the system will not follow. Removes
    // the temporary files that killed runs left beside it.
    bool create(const std::string& path);

    bool write(std::string_view bytes) override { return platform::write_all(file_, bytes); }

    // Completes the file and puts it in place of the target. False on failure.
    bool commit();

private:
    platform::native_file file_ = platform::no_file;
    std::string target_;
    bool in_place_ = false;  // a device or FIFO, written directly
    std::string temporary_;  // the temporary file's name, once it has one
};

}  // namespace xlatsrc
