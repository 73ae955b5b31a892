/*
 * Holds the tab titles of the latest read, replaced as a whole, so a tty absent from that read
 * loses its title.
 */
#include "Torvel/Terminal/TerminalTabTitleRoster.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

TerminalTabTitleRoster::TerminalTabTitleRoster(double ttl, std::function<TimePoint()> now)
    : ttl(ttl), now(std::move(now)) {}

void TerminalTabTitleRoster::ingest(const std::vector<TerminalTabTitle>& titles) {
    std::map<std::string, std::string> byTTY;
    // When two rows name the same tty, the later one wins.
    for (const TerminalTabTitle& row : titles) byTTY.insert_or_assign(row.tty, row.title);
    titlesByTTY = std::move(byTTY);
    loadedAt = now();
}

std::optional<std::string> TerminalTabTitleRoster::title(const std::string& forTTY) const {
    if (forTTY.empty()) return std::nullopt;
    const auto found = titlesByTTY.find(forTTY);
    // A blank title counts as none.
    if (found == titlesByTTY.end() || Text::isBlank(found->second)) return std::nullopt;
    return found->second;
}

} // namespace torvel
