/*
 * Compares the bytes first and normalises both texts only when they differ.
 */
#include "TorvelCore/Text/CanonicalEquivalence.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::Text {

bool canonicallyEquivalent(std::string_view a, std::string_view b) { return a == b || nfc(a) == nfc(b); }

} // namespace torvel::Text
