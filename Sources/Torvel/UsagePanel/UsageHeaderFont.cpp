#include "Torvel/UsagePanel/UsageHeaderFont.h"

#include "Torvel/Card/TorvelFontBook.h"

#include <QFontMetricsF>
#include <QSvgRenderer>

#include <cmath>
#include <map>

namespace torvel {

namespace {

constexpr double chevronPointSize = 8;

std::map<QString, QFont>& cache() {
    static std::map<QString, QFont> fonts;
    return fonts;
}

// The metrics of each face, made once with it, so a measure on every redraw builds nothing.
const QFontMetricsF& metrics(double size, const QString& weight, bool monospaced) {
    static std::map<QString, QFontMetricsF> made;
    const QString key = UsageHeaderFont::cacheKey(size, weight, monospaced);
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, QFontMetricsF(UsageHeaderFont::face(size, weight, monospaced))).first;
    return found->second;
}

double measuredChevron() {
    QSvgRenderer renderer(QStringLiteral(":/Symbols/chevron.down.svg"));
    const QRectF box = renderer.viewBoxF();
    if (!renderer.isValid() || box.height() <= 0) return chevronPointSize;
    return std::ceil(chevronPointSize * box.width() / box.height());
}

} // namespace

const UsageHeaderFont& UsageHeaderFont::shared() {
    static const UsageHeaderFont font;
    return font;
}

QString UsageHeaderFont::cacheKey(double size, const QString& weight, bool monospaced) {
    return QString::number(size, 'f', 1) + QLatin1Char('-') + weight + (monospaced ? QStringLiteral("-mono") : QString());
}

const QFont& UsageHeaderFont::face(double size, const QString& weight, bool monospaced) {
    const QString key = cacheKey(size, weight, monospaced);
    auto found = cache().find(key);
    if (found == cache().end()) {
        const QFont::Weight named = TorvelFontBook::weightNamed(weight);
        found = cache()
                    .emplace(key, monospaced ? TorvelFontBook::monospacedFont(size, named)
                                             : TorvelFontBook::font(size, named))
                    .first;
    }
    return found->second;
}

double UsageHeaderFont::width(std::string_view text, const TextFace& textFace) const {
    return metrics(textFace.size, QString::fromStdString(textFace.weight), textFace.monospaced)
        .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double UsageHeaderFont::chevronWidth() const {
    static const double width = measuredChevron();
    return width;
}

} // namespace torvel
