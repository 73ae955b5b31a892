#pragma once

#include <string>
#include <string_view>

// A text value as the descriptions of the jump values print it: in double quotes, with
// backslash, quote and control characters escaped, so one log line stays one line.
namespace torvel::QuotedText {

std::string quoted(std::string_view text);

} // namespace torvel::QuotedText
