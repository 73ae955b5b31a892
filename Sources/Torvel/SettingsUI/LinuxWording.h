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

// ===== Settings with nothing behind them here =====
// A switch whose setting this computer has no source for is shown off and greyed, over the
// sentence (a key of the tables) that says why; the stored value stays as it is.
struct SourcelessSetting {
    std::string_view key;
    std::string_view sentenceKey;
};
const std::vector<SourcelessSetting>& sourcelessSettings();
bool hasSource(std::string_view settingKey);

// ===== Onboarding and tips (Onboarding/..., Panel/TipsCard) =====
// Jumping to a terminal asks for no Automation permission here, so the first-run window has no
// note about it; the tips' tab sentences already say Ctrl-click in every table.
inline constexpr bool showsAutomationNote = false;

// ===== Sound page (SettingsUI/Pages/SoundPage) =====
// The other platform's desktop chat apps, whose asks the approval sound also covers there, have
// no build here, so the page has no note naming them.
inline constexpr bool showsDesktopAppsNote = false;

} // namespace LinuxWording

} // namespace torvel
