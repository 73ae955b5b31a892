#include "TorvelCore/Status/Done/DoneMarker.h"

#include "TorvelCore/Text/Text.h"

#include <string>

namespace torvel::DoneMarker {

bool declares(std::string_view reply) {
    const std::u32string scalars = Text::scalars(reply);
    // Walk the lines from the end; a carriage return and line feed make an empty piece, which
    // is blank and so passed over like any other blank line.
    std::size_t end = scalars.size();
    while (end > 0) {
        std::size_t start = end;
        while (start > 0 && !Text::isNewline(scalars[start - 1])) --start;
        const std::string piece = Text::utf8(std::u32string_view(scalars).substr(start, end - start));
        if (!Text::isBlank(piece)) return Text::trimmedWhitespace(piece) == line;
        end = start > 0 ? start - 1 : 0;
    }
    return false;
}

} // namespace torvel::DoneMarker
