#include "TorvelCore/Session/SessionFilters.h"

#include "TorvelCore/Text/Text.h"

namespace torvel::SessionFilters {

std::vector<std::string> patterns(std::string_view from) {
    std::vector<std::string> found;
    for (const std::string& piece : Text::split(from, ',', false)) {
        std::string pattern = Text::trimmedSpacesAndTabs(piece);
        if (!pattern.empty()) found.push_back(std::move(pattern));
    }
    return found;
}

std::string csv(const std::vector<std::string>& from) {
    std::vector<std::string> kept;
    for (const std::string& entry : from) {
        std::string pattern = Text::trimmedSpacesAndTabs(entry);
        if (!pattern.empty()) kept.push_back(std::move(pattern));
    }
    return Text::join(kept, ",");
}

} // namespace torvel::SessionFilters
