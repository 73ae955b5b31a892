#pragma once

#include <array>
#include <string_view>

namespace torvel {

// The panel's text roles: views name a role, never a size, and the app's font function turns the
// role into a concrete font.
enum class ThemeFontRole {
    groupHeader,
    cardTitle,
    askHeadline,
    body,
    chip,
    caption,
    monoCaption,
    placeholder,
    instrument,
    plateHeader,
};

namespace ThemeFontRoles {

inline constexpr std::array<ThemeFontRole, 10> allCases{
    ThemeFontRole::groupHeader, ThemeFontRole::cardTitle,   ThemeFontRole::askHeadline, ThemeFontRole::body,
    ThemeFontRole::chip,        ThemeFontRole::caption,     ThemeFontRole::monoCaption, ThemeFontRole::placeholder,
    ThemeFontRole::instrument,  ThemeFontRole::plateHeader,
};

// Points.
double size(ThemeFontRole role);
// One of "light", "regular", "medium", "semibold", "bold".
std::string_view weightName(ThemeFontRole role);
// Letter spacing as a fraction of the size.
double trackingEm(ThemeFontRole role);
bool isMonospaced(ThemeFontRole role);
bool isItalic(ThemeFontRole role);

} // namespace ThemeFontRoles

} // namespace torvel
