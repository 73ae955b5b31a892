#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"

#include <string>
#include <string_view>
#include <variant>

// JSON text read straight into `AnyCodableLike`, without a document in between: every message of
// the Codex clients comes this way, so one pass over the bytes is all it costs. Nesting deeper
// than `JSONReading::maximumDepth` is refused, so a hostile line cannot exhaust the stack.
namespace torvel::AnyCodableLikeReader {

enum class Numbers {
    // A number with a fraction or an exponent is a `double`, any other an `int` (the line protocol).
    asWritten,
    // A whole number that fits 64 bits is an `int` however it is written, so 5.0 reads as 5
    // (the control socket's rule).
    wholeAsInt,
};

// Why the text gave no value: the reader's own complaint.
struct Failure {
    std::string description;
    bool operator==(const Failure&) const = default;
};

// One JSON text, top-level scalars included; integers past the 64-bit range become `double`.
std::variant<AnyCodableLike, Failure> read(std::string_view bytes, Numbers numbers);

} // namespace torvel::AnyCodableLikeReader
