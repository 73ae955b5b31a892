#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <optional>
#include <string>

// Keeps `~/.torvel/statusline-display.json`, the wording the bridge prints in Claude Code's status
// line, in step with the settings: present while the bridge is on, gone while it is off.
namespace torvel::StatusLineDisplayFile {

// The app's current texts of "um_head_five", "um_head_week" and "um_compact_left".
struct Texts {
    std::string five;
    std::string week;
    std::string compactLeft;
};

inline constexpr std::string_view showsUsedKey = "usageShowsUsed";

// Writes only when the bytes would change, so a fold that changes nothing keeps the file's
// modification time. Texts the bridge would refuse give way to its fallback wording. Every
// file-system failure is swallowed: the next fold tries again. No home folder means the
// current one (`TorvelHome::current()`).
void sync(const UserDefaults& defaults, const Texts& texts, const std::optional<std::string>& homeDir = std::nullopt);

} // namespace torvel::StatusLineDisplayFile
