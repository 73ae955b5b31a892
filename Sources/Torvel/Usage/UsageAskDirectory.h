#pragma once

#include <optional>
#include <string>

// The private folder "~/.torvel/usage-ask" (0700) the usage asks' children run in. The app makes
// it and writes nothing into it; Claude Code reads its project settings from there.
namespace torvel::UsageAskDirectory {

// `homeDir` none means the user's home folder.
std::string path(const std::optional<std::string>& homeDir = std::nullopt);
// The folder, made afresh when missing; none when something else is in the way or it cannot be made.
std::optional<std::string> prepared(const std::optional<std::string>& homeDir = std::nullopt);

} // namespace torvel::UsageAskDirectory
