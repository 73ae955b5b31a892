/*
 * Compares texts by their canonical composition, with a short path for ASCII.
 */
#include "TorvelCore/Organization/Document/OrganizationText.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::OrganizationText {

std::string composed(std::string_view text) {
    if (Text::isASCII(text)) return std::string(text);
    return Text::nfc(text);
}

bool ascending(std::string_view a, std::string_view b) {
    if (Text::isASCII(a) && Text::isASCII(b)) return a < b;
    return composed(a) < composed(b);
}

bool equal(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // ASCII texts are already composed, so differing bytes settle the answer without a call to
    // `nfc`.
    if (Text::isASCII(a) && Text::isASCII(b)) return false;
    return composed(a) == composed(b);
}

} // namespace torvel::OrganizationText
