/*
 * Serves chip icons from a process-wide map, drawing through SourceIcons only on a miss, so a
 * repeated request costs a lookup.
 */
#include "Torvel/Panel/Island/TerminalChipGlyph.h"

#include "Torvel/Card/Glyphs/SourceIcons.h"

#include <map>
#include <string>

namespace torvel::TerminalChipGlyph {

namespace {

std::map<std::string, QImage, std::less<>>& cache() {
    static std::map<std::string, QImage, std::less<>> images;
    return images;
}

} // namespace

std::optional<QImage> image(std::string_view source) {
    if (const auto found = cache().find(source); found != cache().end()) return found->second;
    if (!SourceIcons::hasShippedCLIIcon(source)) return std::nullopt;
    const QImage drawn = SourceIcons::cliIcon(source, size);
    // A null image never enters the map, so a failed draw is tried again on the next request.
    if (drawn.isNull()) return std::nullopt;
    cache().emplace(std::string(source), drawn);
    return drawn;
}

std::size_t cachedCount() { return cache().size(); }

} // namespace torvel::TerminalChipGlyph
