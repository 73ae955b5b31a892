#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include <array>
#include <charconv>

namespace torvel {

std::string ClaudeUsageScanner::formatTokens(std::int64_t count) {
    if (count <= 999) return std::to_string(count);
    const double value = static_cast<double>(count);
    double scaled = value / 1e3;
    char suffix = 'K';
    if (scaled >= 999.95) {
        scaled = value / 1e6;
        suffix = 'M';
        if (scaled >= 999.95) {
            scaled = value / 1e9;
            suffix = 'B';
        }
    }
    // Not printf: the app's locale may write a decimal comma.
    std::array<char, 48> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scaled, std::chars_format::fixed, 1);
    std::string text(buffer.data(), written.ptr);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text + suffix;
}

} // namespace torvel
