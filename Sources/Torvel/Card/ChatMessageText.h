#pragma once

#include "TorvelCore/Presentation/StyledText.h"

#include <string>
#include <string_view>

// The text of a card's chat rows: an agent reply cleaned of directive blocks, compacted and turned
// into the small styled subset the views draw, with everything from the payload escaped.
namespace torvel::ChatMessageText {

// Drops every directive block: from a line that starts with "::" and opens a brace to the line
// that closes its last brace. Trimmed at both ends.
std::string stripDirectives(std::string_view text);

// Bold, italic, code and link text as markup the views' styled text reads. Every character of the
// text is escaped, so nothing in it can become a tag, an image or an entity; links are shown
// underlined and lead nowhere.
std::string styledMarkup(const StyledText& text);

// An agent reply as the row shows it.
std::string replyMarkup(std::string_view text);

} // namespace torvel::ChatMessageText
