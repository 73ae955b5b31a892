#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What a ping copies of the running app and its system.
struct UsageStatisticsFacts {
    std::string version;
    std::string build;
    std::string os;
    std::string locale;

    bool operator==(const UsageStatisticsFacts&) const = default;

    // "en_US", "es_419", "de", or "und" when the language code is missing or not two or three
    // letters; a region that is neither two capitals nor three digits is dropped.
    static std::string localeFrom(std::optional<std::string_view> languageCode, std::optional<std::string_view> region);
};

} // namespace torvel
