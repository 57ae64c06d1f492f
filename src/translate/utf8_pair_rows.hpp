// A table over the two-byte UTF-8 characters: one row of 64 entries per
// lead byte, each row made when a character of it is first met, so that a
// run pays only for the rows its input uses.
#pragma once

#include <array>
#include <functional>
#include <memory>

namespace xlatsrc {

template <class Entry>
class utf8_pair_rows {
public:
    using maker = std::function<Entry(char16_t unit)>;

    explicit utf8_pair_rows(maker make) : make_(std::move(make)) {}

    // The entries of the characters that begin with `lead`, indexed by the
    // low six bits of their second byte; null where `lead` begins none.
    const Entry* row(unsigned char lead) {
        const Entry* const entries = rows_[lead];
        if (entries != nullptr || lead - first_lead >= lead_count) return entries;
        return make_row(lead);
    }

private:
    static constexpr unsigned first_lead = 0xC2, lead_count = 30;

    const Entry* make_row(unsigned char lead) {
        auto& storage = storage_[lead - first_lead];
        storage = std::make_unique<std::array<Entry, 64>>();
        for (unsigned trail = 0; trail < 64; ++trail)
            (*storage)[trail] = make_(static_cast<char16_t>((lead & 0x1Fu) << 6 | trail));
        return rows_[lead] = storage->data();
    }

    maker make_;
    std::array<const Entry*, 256> rows_{};
    std::array<std::unique_ptr<std::array<Entry, 64>>, lead_count> storage_;
};

}  // namespace xlatsrc
