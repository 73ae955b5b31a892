#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Settings stored as a switch and a strength (or mode) but offered as one picker: the selection is
// derived from both keys, and a choice writes both in one step.
namespace torvel::HapticPicker {

enum class Level { off = 0, light = 1, medium = 2, strong = 3 };

inline constexpr std::array<Level, 4> allLevels{Level::off, Level::light, Level::medium, Level::strong};

std::optional<Level> levelFromRaw(std::int64_t raw);
// The option's key in the language tables.
std::string_view optionKey(Level level);
Level selection(bool hapticOnHover, std::int64_t hapticIntensity);
// Off leaves the stored intensity as it is.
void choose(Level level, UserDefaults& defaults);

} // namespace torvel::HapticPicker

namespace torvel::ConversationPreviewModePicker {

enum class Mode { off, arrow, arrowOrHover };

inline constexpr std::array<Mode, 3> allModes{Mode::off, Mode::arrow, Mode::arrowOrHover};

std::string_view rawValue(Mode mode);
std::optional<Mode> fromRaw(std::string_view raw);
std::string_view optionKey(Mode mode);
Mode selection(bool conversationWellEnabled, bool conversationWellHover);
// Off leaves the stored hover choice as it is.
void write(Mode mode, UserDefaults& to);

} // namespace torvel::ConversationPreviewModePicker
