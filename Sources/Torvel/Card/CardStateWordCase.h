#pragma once

#include <string>
#include <string_view>

namespace torvel {

// How card views letter a card's state word; set for a whole subtree, `asTyped` where nothing says.
enum class CardStateWordCase { caps, asTyped };

namespace CardStateWordCases {

inline constexpr CardStateWordCase standard = CardStateWordCase::asTyped;

// Capitals follow the rules of the app's language.
std::string lettered(std::string_view word, CardStateWordCase wordCase, std::string_view language);

} // namespace CardStateWordCases

} // namespace torvel
