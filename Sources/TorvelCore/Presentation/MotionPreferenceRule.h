#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the panel reduces its motion. Linux has no one desktop switch for it, so the rule reads
// what it can: the app's own variable first, then the toolkit settings files a desktop writes.
namespace torvel::MotionPreferenceRule {

// What a host can tell; each text is absent where the file or variable is missing.
struct Sources {
    std::optional<std::string> variable;      // TORVEL_REDUCE_MOTION
    std::optional<std::string> gtk4Settings;  // $XDG_CONFIG_HOME/gtk-4.0/settings.ini
    std::optional<std::string> gtk3Settings;  // $XDG_CONFIG_HOME/gtk-3.0/settings.ini
    std::optional<std::string> kdeGlobals;    // $XDG_CONFIG_HOME/kdeglobals

    bool operator==(const Sources&) const = default;
};

// "1", "true", "yes" and "on" reduce; "0", "false", "no" and "off" keep the motion; anything else
// says nothing (case is ignored, white space trimmed).
std::optional<bool> reduceFromVariable(std::string_view value);
// `gtk-enable-animations` of the "[Settings]" group; none when the key is missing or unreadable.
std::optional<bool> gtkAnimationsEnabled(std::string_view settingsIni);
// KDE's "[KDE]" `AnimationDurationFactor`: 0 turns animations off.
std::optional<bool> kdeAnimationsEnabled(std::string_view kdeGlobals);

// The variable wins; then GTK 4, GTK 3 and KDE in that order, the first that says anything;
// with nothing readable the panel moves.
bool reducesMotion(const Sources& sources);

} // namespace torvel::MotionPreferenceRule
