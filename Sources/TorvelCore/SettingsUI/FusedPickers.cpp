/*
 * Maps each picker to and from its two stored keys. `selection` lets the switch decide first and
 * looks at the second value only when it is on. The writing side sets the switch and, unless the
 * choice is off, the second key, so off reads back as off whatever the other key still holds.
 */
#include "TorvelCore/SettingsUI/FusedPickers.h"

namespace torvel::HapticPicker {

std::optional<Level> levelFromRaw(std::int64_t raw) {
    // The range is checked before the cast, since an unknown number would become a level that no
    // option matches.
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<Level>(raw);
}

std::string_view optionKey(Level level) {
    switch (level) {
    case Level::off: return "haptic_off";
    case Level::light: return "haptic_light";
    case Level::medium: return "haptic_medium";
    case Level::strong: return "haptic_strong";
    }
    return "haptic_off";
}

Level selection(bool hapticOnHover, std::int64_t hapticIntensity) {
    if (!hapticOnHover) return Level::off;
    // Out-of-range strengths land on the nearest end: 0 or below reads as light, 4 or above as
    // strong.
    if (hapticIntensity < 2) return Level::light;
    return hapticIntensity == 2 ? Level::medium : Level::strong;
}

void choose(Level level, UserDefaults& defaults) {
    if (level == Level::off) {
        defaults.set(false, "hapticOnHover");
        return;
    }
    defaults.set(true, "hapticOnHover");
    // The enum's number is what gets stored, so `selection` depends on light, medium and strong
    // staying 1, 2 and 3.
    defaults.set(static_cast<std::int64_t>(level), "hapticIntensity");
}

} // namespace torvel::HapticPicker

namespace torvel::ConversationPreviewModePicker {

std::string_view rawValue(Mode mode) {
    switch (mode) {
    case Mode::off: return "off";
    case Mode::arrow: return "arrow";
    case Mode::arrowOrHover: return "arrowOrHover";
    }
    return "off";
}

std::optional<Mode> fromRaw(std::string_view raw) {
    for (const Mode mode : allModes)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

std::string_view optionKey(Mode mode) {
    switch (mode) {
    case Mode::off: return "conversation_well_mode_off";
    case Mode::arrow: return "conversation_well_mode_arrow";
    case Mode::arrowOrHover: return "conversation_well_mode_hover";
    }
    return "conversation_well_mode_off";
}

Mode selection(bool conversationWellEnabled, bool conversationWellHover) {
    if (!conversationWellEnabled) return Mode::off;
    return conversationWellHover ? Mode::arrowOrHover : Mode::arrow;
}

void write(Mode mode, UserDefaults& to) {
    if (mode == Mode::off) {
        to.set(false, "conversationWellEnabled");
        return;
    }
    to.set(true, "conversationWellEnabled");
    // Written for `arrow` too, as an earlier true would otherwise read back as `arrowOrHover`.
    to.set(mode == Mode::arrowOrHover, "conversationWellHover");
}

} // namespace torvel::ConversationPreviewModePicker
