// A file opened for reading, as a byte source.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

class input_file final : public byte_source {
public:
    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file() override {
        if (file_ != platform::no_file && owned_) platform::close_file(file_);
    }

    bool open(const std::string& path) {
        file_ = platform::open_for_reading(path);
        return file_ != platform::no_file;
    }

    // Reads the process's standard input, which stays open afterwards.
    void open_standard_input() {
        file_ = platform::standard_input();
        owned_ = false;
    }

    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        auto count = platform::read_some(file_, buffer);
        if (!count && read_error_.empty()) read_error_ = platform::last_error_text();
        return count;
    }

    std::optional<std::uint64_t> size() const { return platform::file_size(file_); }

    // The system's reason for the first read that failed; empty when none did.
    const std::string& read_error() const { return read_error_; }

private:
    platform::native_file file_ = platform::no_file;
    bool owned_ = true;
    std::string read_error_;
};

}  // namespace xlatsrc
