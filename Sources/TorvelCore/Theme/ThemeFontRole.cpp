/*
 * Maps each font role to its type settings: size, weight, tracking, monospacing and slant. The
 * functions hold no state and do not call each other, so a new role has to be considered in each
 * of them.
 */
#include "TorvelCore/Theme/ThemeFontRole.h"

namespace torvel::ThemeFontRoles {

double size(ThemeFontRole role) {
    // There is no `default`, so a compiler that checks enum switches can point out a role left out
    // here.
    switch (role) {
    case ThemeFontRole::cardTitle: return 13.5;
    case ThemeFontRole::askHeadline:
    case ThemeFontRole::body: return 12;
    case ThemeFontRole::instrument: return 10;
    case ThemeFontRole::groupHeader:
    case ThemeFontRole::chip:
    case ThemeFontRole::caption:
    case ThemeFontRole::monoCaption:
    case ThemeFontRole::placeholder:
    case ThemeFontRole::plateHeader: return 11;
    }
    // Reached only by a value that matches none of the cases.
    return 11;
}

std::string_view weightName(ThemeFontRole role) {
    switch (role) {
    case ThemeFontRole::groupHeader:
    case ThemeFontRole::cardTitle: return "semibold";
    case ThemeFontRole::askHeadline:
    case ThemeFontRole::chip:
    case ThemeFontRole::instrument: return "medium";
    case ThemeFontRole::body:
    case ThemeFontRole::caption:
    case ThemeFontRole::monoCaption: return "regular";
    case ThemeFontRole::placeholder: return "light";
    case ThemeFontRole::plateHeader: return "bold";
    }
    return "regular";
}

double trackingEm(ThemeFontRole role) {
    switch (role) {
    case ThemeFontRole::groupHeader: return 0.14;
    case ThemeFontRole::plateHeader: return 0.12;
    // A role not named above silently gets no tracking.
    default: return 0;
    }
}

bool isMonospaced(ThemeFontRole role) {
    return role == ThemeFontRole::monoCaption;
}

bool isItalic(ThemeFontRole role) {
    return role == ThemeFontRole::placeholder;
}

} // namespace torvel::ThemeFontRoles
