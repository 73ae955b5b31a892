#pragma once

#include <string>
#include <string_view>

// How the organisation rules compare text: as Unicode scalar values after canonical composition,
// so that a label typed in decomposed form sorts and matches as its composed twin.
namespace torvel::OrganizationText {

// The text in canonical composition; ASCII text comes back as it is without a trip through ICU.
std::string composed(std::string_view text);

// Ascending order of the composed texts (byte order of their UTF-8, which is scalar order).
bool ascending(std::string_view a, std::string_view b);

// Equality of the composed texts.
bool equal(std::string_view a, std::string_view b);

} // namespace torvel::OrganizationText
