#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 reading and writing shared by the text services.
namespace torvel::TextDecoding {

// Decodes one scalar at `i`, advancing it; a malformed byte yields U+FFFD and moves one byte.
char32_t decodeAt(std::string_view s, std::size_t& i);
// As `decodeAt`, but a malformed sequence yields one U+FFFD for its longest valid beginning
// (at least one byte), the replacement Unicode libraries make when they convert.
char32_t decodeMaximalSubpartAt(std::string_view s, std::size_t& i);
void append(std::string& out, char32_t c);

} // namespace torvel::TextDecoding
