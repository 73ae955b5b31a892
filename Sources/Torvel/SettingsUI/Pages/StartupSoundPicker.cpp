/*
 * Translates between the picker's single list and two stored settings, a switch and a jingle. Off
 * is an empty Choice.
 */
#include "Torvel/SettingsUI/Pages/StartupSoundPicker.h"

namespace torvel::StartupSoundPicker {

std::vector<Choice> options() {
    std::vector<Choice> all(BootJingles::allCases.begin(), BootJingles::allCases.end());
    all.push_back(std::nullopt);
    return all;
}

Choice shown(const UserDefaults& defaults) {
    if (!defaults.boolForKey("soundBoot")) return std::nullopt;
    return BootJingles::resolve(defaults.stringForKey("soundBootChoice"));
}

void write(const Choice& choice, UserDefaults& defaults) {
    if (!choice) {
        defaults.set(false, "soundBoot");
        return;
    }
    // Between these two writes a reader sees the sound on with the previous jingle.
    defaults.set(true, "soundBoot");
    defaults.set(rawValue(*choice), "soundBootChoice");
}

} // namespace torvel::StartupSoundPicker
