#include "platform/output_file.hpp"

namespace xlatsrc {

output_file::~output_file() {
    if (file_ != platform::no_file) platform::close_file(file_);
    if (!temporary_.empty()) platform::remove_file(temporary_);
}

bool output_file::create(const std::string& path) {
    // Replacing a symbolic link would cut it; its target is replaced instead,
    // where the system lets an open for writing follow it. A link to a pipe
    // (/dev/stdout, /proc/self/fd/1) leads to no path, but the path itself
    // opens the pipe.
    if (platform::is_special_file(path)) {
        target_ = path;
    } else {
        auto target = platform::resolve_output_path(path);
        if (!target) return false;
        target_ = std::move(*target);
    }
    if (platform::is_special_file(target_)) {
        in_place_ = true;
        file_ = platform::open_special_for_writing(target_);
        return file_ != platform::no_file;
    }
    if (!platform::may_replace(target_)) return false;
    platform::remove_abandoned_temporaries(target_);
    auto temporary = platform::create_temporary_beside(target_);
    if (!temporary) return false;
    file_ = temporary->file;
    temporary_ = std::move(temporary->path);
    return true;
}

bool output_file::commit() {
    // Readable by this process alone until now, while it was being written.
    if (!in_place_ && !platform::give_final_permissions(file_, target_)) return false;
    if (!in_place_ && temporary_.empty()) {
        auto name = platform::name_temporary(file_, target_);
        if (!name) return false;
        temporary_ = std::move(*name);
    }
    const bool closed = platform::close_file(file_);
    file_ = platform::no_file;
    if (!closed) return false;
    if (in_place_) return true;
    if (!platform::replace_file(temporary_, target_)) return false;
    temporary_.clear();
    return true;
}

}  // namespace xlatsrc
