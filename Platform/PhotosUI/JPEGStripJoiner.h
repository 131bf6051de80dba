#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Joins the JPEG files of a picture's horizontal strips, top to bottom, into
// one baseline JPEG of the whole picture. Each strip must have been encoded
// with the same settings and a restart interval that ends exactly at the
// strip's bottom (every strip but the last a whole number of MCU rows high),
// so the strips' entropy-coded data only needs a restart marker between
// them and its own restart markers numbered on.
class JPEGStripJoiner {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Strip = std::span<const std::uint8_t>;

    // None when the strips do not fit together: tables or settings that
    // differ, a strip that is not a single baseline scan, restart markers
    // missing or out of place, or a file that is cut short. A picture that
    // cannot be joined is never joined wrongly.
    static std::optional<Bytes> join(const std::vector<Strip>& strips);
};
