#pragma once

#include "TorvelCore/Presentation/StyledText.h"

#include <string>

// Styled text as the markup a Qt Quick Text reads in its styled-text format. Everything the text
// holds is escaped, so a reply that carries tags or entities shows them literally and can load no
// image; links are drawn underlined and lead nowhere; spaces and line breaks stay as written.
namespace torvel::StyledTextMarkup {

std::string markup(const StyledText& text);

} // namespace torvel::StyledTextMarkup
