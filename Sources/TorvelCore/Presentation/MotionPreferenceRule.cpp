/*
 * Turns up to four optional setting texts into one yes or no about motion. The parsers answer
 * true, false or nothing, and it is the nothing that lets reducesMotion go on to its next source.
 * The toolkit files say whether animations run, so their answers are negated there, while the
 * variable already speaks of reducing.
 */
#include "TorvelCore/Presentation/MotionPreferenceRule.h"

#include "TorvelCore/Text/Text.h"

#include <charconv>

namespace torvel::MotionPreferenceRule {

namespace {

std::optional<bool> flag(std::string_view text) {
    const std::string value = Text::lowercased(Text::trimmed(text));
    if (value == "1" || value == "true" || value == "yes" || value == "on") return true;
    if (value == "0" || value == "false" || value == "no" || value == "off") return false;
    return std::nullopt;
}

// The value of `key` in `[group]` of an INI-style text; the last one wins, as the toolkits read it.
std::optional<std::string> iniValue(std::string_view text, std::string_view group, std::string_view key) {
    std::optional<std::string> found;
    bool inGroup = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // Without this the last line would set start to npos + 1, which wraps to 0, and the loop
        // would begin again.
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Text::trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // Any other or malformed header closes the group; "[KDE][x]" yields "KDE][x", which is
            // not "KDE".
            inGroup = line.size() >= 2 && line.back() == ']' && line.substr(1, line.size() - 2) == group;
            continue;
        }
        if (!inGroup) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (Text::trimmed(std::string_view(line).substr(0, equals)) != key) continue;
        // An empty or unreadable later value still replaces an earlier one.
        found = Text::trimmed(std::string_view(line).substr(equals + 1));
    }
    return found;
}

} // namespace

std::optional<bool> reduceFromVariable(std::string_view value) { return flag(value); }

std::optional<bool> gtkAnimationsEnabled(std::string_view settingsIni) {
    const std::optional<std::string> value = iniValue(settingsIni, "Settings", "gtk-enable-animations");
    return value ? flag(*value) : std::nullopt;
}

std::optional<bool> kdeAnimationsEnabled(std::string_view kdeGlobals) {
    const std::optional<std::string> value = iniValue(kdeGlobals, "KDE", "AnimationDurationFactor");
    if (!value) return std::nullopt;
    double factor = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), factor);
    // The whole value must be a number, so "0.5x" says nothing, while "0.5" counts as enabled.
    if (error != std::errc() || end != value->data() + value->size()) return std::nullopt;
    return factor > 0;
}

bool reducesMotion(const Sources& sources) {
    if (sources.variable) {
        // A set but unreadable variable falls through to the files.
        if (const std::optional<bool> reduce = reduceFromVariable(*sources.variable)) return *reduce;
    }
    for (const std::optional<std::string>* gtk : {&sources.gtk4Settings, &sources.gtk3Settings}) {
        if (!*gtk) continue;
        if (const std::optional<bool> enabled = gtkAnimationsEnabled(**gtk)) return !*enabled;
    }
    if (sources.kdeGlobals) {
        if (const std::optional<bool> enabled = kdeAnimationsEnabled(*sources.kdeGlobals)) return !*enabled;
    }
    return false;
}

} // namespace torvel::MotionPreferenceRule
