// A file opened for reading, as a byte source.
#pragma once

#include <string>

#include "driver/platform.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

class input_file final : public byte_source {
public:
    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file() override {
        if (file_ != platform::no_file) platform::close_file(file_);
    }

    bool open(const std::string& path) {
        file_ = platform::open_for_reading(path);
        return file_ != platform::no_file;
    }

    std::optional<std::size_t> read(std::span<unsigned char> buffer) override {
        return platform::read_some(file_, buffer);
    }

    std::optional<std::uint64_t> size() const { return platform::file_size(file_); }

private:
    platform::native_file file_ = platform::no_file;
};

}  // namespace xlatsrc
