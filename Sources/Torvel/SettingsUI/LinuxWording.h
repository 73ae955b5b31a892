#pragma once

#include <string_view>
#include <vector>

namespace torvel {

// The texts whose wording in the language tables names the other platform (its computer, its file
// manager, its modifier glyphs, its permissions and folders in the jump sentences), as this build
// says them. The localiser lays them over the tables, so every view and the settings search read
// the same wording; the keys stay as they are.
namespace LinuxWording {

struct Entry {
    std::string_view key;
    std::string_view text;
};

// The replacements of one language code of `L10n::languageCodes()`; none for another code.
const std::vector<Entry>& entries(std::string_view language);

// ===== Onboarding and tips (Onboarding/..., Panel/TipsCard) =====
// Jumping to a terminal asks for no Automation permission here, so the first-run window has no
// note about it; the tips' tab sentences already say Ctrl-click in every table.
inline constexpr bool showsAutomationNote = false;

} // namespace LinuxWording

} // namespace torvel
