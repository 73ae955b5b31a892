#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>
#include <string>

namespace torvel {

// How the question card's option and checkbox rows light up; the rows own only their hover.
namespace QuestionOptionRows {

struct Look {
    ThemeColor fill;
    ThemeColor border;
    double labelOpacity = 0.75;
    bool operator==(const Look&) const = default;
};

// A native row shows its selection; on any other row only the pointer lights it.
bool optionRowLit(bool hovering, bool nativeQuestion, bool isSelected);
// "▸" when lit, a space otherwise.
std::string marker(bool lit);
// "1.", "12."; "…" for the Other row and anything below 1.
std::string numberText(std::int64_t index);
Look optionRowLook(bool lit, const ThemeColor& accent);
Look multiSelectRowLook(bool isChecked, bool hovering, const ThemeColor& accent);
// Only a native row carries the selected trait.
bool carriesSelectedTrait(bool nativeQuestion, bool isSelected);

} // namespace QuestionOptionRows

} // namespace torvel
