#include "Torvel/SettingsUI/Mascots/MascotNameFit.h"

#include "Torvel/Card/TorvelFontBook.h"

#include <QFontMetricsF>

#include <cmath>

namespace torvel::MascotNameFit {

namespace {

// The faces draw at whole pixels, so the name steps down by whole pixels.
constexpr double step = 1;
// Below this a name is no longer read; a room too narrow for it there is no room at all.
constexpr double smallest = 5;

} // namespace

Fit fit(const QString& name, double room, QFont::Weight weight) {
    const auto fits = [&](double size) {
        return QFontMetricsF(TorvelFontBook::font(size, weight)).horizontalAdvance(name) <= room;
    };
    const double least = std::ceil(fullSize * leastScale);
    double size = fullSize;
    while (size > least && !fits(size)) size -= step;
    if (fits(size)) return {size, false};
    if (name.trimmed().contains(QLatin1Char(' '))) return {least, true};
    while (size > smallest && !fits(size)) size -= step;
    return {size, false};
}

} // namespace torvel::MascotNameFit
