#include "TorvelCore/Organization/Document/OrganizationText.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::OrganizationText {

namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string composed(std::string_view text) {
    if (isASCII(text)) return std::string(text);
    return Text::nfc(text);
}

bool ascending(std::string_view a, std::string_view b) {
    if (isASCII(a) && isASCII(b)) return a < b;
    return composed(a) < composed(b);
}

bool equal(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isASCII(a) && isASCII(b)) return false;
    return composed(a) == composed(b);
}

} // namespace torvel::OrganizationText
