/*
 * Maps a row's hover, selection and check state to its marker, number text, colors and label
 * strength. Option rows first reduce their state to one lit flag, while checkbox rows tell checked
 * and hovered apart.
 */
#include "TorvelCore/Approvals/QuestionOptionRows.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::QuestionOptionRows {

bool optionRowLit(bool hovering, bool nativeQuestion, bool isSelected) {
    return hovering || (nativeQuestion && isSelected);
}

std::string marker(bool lit) { return lit ? "\u25B8" : " "; }

std::string numberText(std::int64_t index) { return index >= 1 ? std::to_string(index) + "." : "\u2026"; }

Look optionRowLook(bool lit, const ThemeColor& accent) {
    // Scales the accent's own alpha instead of replacing it, so an accent at 0.5 gives a border at
    // 0.2.
    if (lit) return Look{TorvelTheme::surfaceHover, accent.withAlpha(accent.alpha * 0.4), 1.0};
    return Look{TorvelTheme::surface, TorvelTheme::hairlineCrisp, 0.75};
}

Look multiSelectRowLook(bool isChecked, bool hovering, const ThemeColor& accent) {
    const double labelOpacity = isChecked || hovering ? 1.0 : 0.75;
    // Checked is tested before hover, so a checked row looks the same with or without the pointer
    // on it.
    if (isChecked) return Look{accent.withAlpha(accent.alpha * 0.12), accent.withAlpha(accent.alpha * 0.4), labelOpacity};
    if (hovering) return Look{TorvelTheme::surfaceHover, accent.withAlpha(accent.alpha * 0.2), labelOpacity};
    return Look{TorvelTheme::surface, TorvelTheme::hairlineCrisp, labelOpacity};
}

bool carriesSelectedTrait(bool nativeQuestion, bool isSelected) { return nativeQuestion && isSelected; }

} // namespace torvel::QuestionOptionRows
