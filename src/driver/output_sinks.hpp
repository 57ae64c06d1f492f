// Where the translation goes besides an output file, and a record of why a
// write failed.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "text/byte_io.hpp"

namespace xlatsrc {

// Standard output, written directly.
class standard_output_sink final : public byte_sink {
public:
    bool write(std::string_view bytes) override {
        return platform::write_all(platform::standard_output(), bytes);
    }
};

// Passes writes on, keeping the system's reason for the first that failed.
class recording_sink final : public byte_sink {
public:
    explicit recording_sink(byte_sink& inner) : inner_(&inner) {}
    bool write(std::string_view bytes) override {
        if (inner_->write(bytes)) return true;
        if (error_.empty()) error_ = platform::last_error_text();
        return false;
    }
    const std::string& error() const { return error_; }

private:
    byte_sink* inner_;
    std::string error_;
};

}  // namespace xlatsrc
