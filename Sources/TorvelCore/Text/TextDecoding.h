#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// UTF-8 reading and writing shared by the text services, and UTF-16 reading for the formats of
// other programs that store text as UTF-16.
namespace torvel::TextDecoding {

// Decodes one scalar at `i`, advancing it; a malformed byte yields U+FFFD and moves one byte.
char32_t decodeAt(std::string_view s, std::size_t& i);
// As `decodeAt`, but a malformed sequence yields one U+FFFD for its longest valid beginning
// (at least one byte), the replacement Unicode libraries make when they convert.
char32_t decodeMaximalSubpartAt(std::string_view s, std::size_t& i);
void append(std::string& out, char32_t c);

// The UTF-8 text of UTF-16 code units in either byte order. None for an odd byte count or a
// surrogate without its partner: such text cannot be told apart from damaged bytes.
std::optional<std::string> utf16LittleEndian(std::span<const std::uint8_t> bytes);
std::optional<std::string> utf16BigEndian(std::span<const std::uint8_t> bytes);

} // namespace torvel::TextDecoding
