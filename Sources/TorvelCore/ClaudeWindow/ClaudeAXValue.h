#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeAXElement.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// One attribute value read from the Claude app's accessibility tree.
struct ClaudeAXValue {
    // The attribute is there but has no value (also an unsupported attribute of a batch read).
    struct Null {
        bool operator==(const Null&) const = default;
    };
    struct URL {
        std::string text;
        bool operator==(const URL&) const = default;
    };
    // A batch read's place of an attribute that failed, with the accessibility error code.
    struct Error {
        int code = 0;
        bool operator==(const Error&) const = default;
    };
    using Elements = std::vector<ClaudeAXElement>;
    using Texts = std::vector<std::string>;

    std::variant<Null, bool, std::int64_t, std::string, URL, Elements, Texts, Error> value = Null{};

    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&value);
    }

    bool operator==(const ClaudeAXValue&) const = default;
};

// The accessibility error codes the window probe tells apart.
namespace ClaudeAXError {
inline constexpr int success = 0;
inline constexpr int failure = -25200;
inline constexpr int illegalArgument = -25201;
inline constexpr int cannotComplete = -25204;
inline constexpr int attributeUnsupported = -25205;
inline constexpr int noValue = -25212;
} // namespace ClaudeAXError

} // namespace torvel
