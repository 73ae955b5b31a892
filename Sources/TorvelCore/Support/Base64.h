#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (the "+/" alphabet) with padding, the form the app's stored files use.
namespace torvel::Base64 {

std::string encoded(const Bytes& bytes);

// Strict: whole quartets, padding only at the very end, no white space; nothing for any other text.
std::optional<Bytes> decoded(std::string_view text);

// RFC 4648's URL-safe form ("-_" for "+/") without padding, for identifiers that travel in URLs
// and file names.
std::string urlSafeUnpadded(const Bytes& bytes);

} // namespace torvel::Base64
