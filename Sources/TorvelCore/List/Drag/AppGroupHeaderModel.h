#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What the header of a desktop app's group shows: the group's name, the word APP and the mark of
// the app that holds its cards.
struct AppGroupHeaderModel {
    enum class Mark { codex, claude };

    Mark mark = Mark::codex;
    std::string name;
    std::string appName;
    std::string word;
    // The name, ", " and the word in lower case ("Codex, app").
    std::string accessibilityLabel;

    bool operator==(const AppGroupHeaderModel&) const = default;

    // None for a source that has no app group ("claude" is a terminal agent's); `word` is the
    // localised "app_group_word".
    static std::optional<AppGroupHeaderModel> make(const std::optional<std::string>& source, std::string_view word);
};

} // namespace torvel
