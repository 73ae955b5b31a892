/*
 * Measures header texts with cached fonts. `width` turns a text face into a font through `face`,
 * which builds it on the first request and afterwards finds it by key.
 */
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

// Scales the symbol's view box to the point height and rounds the width up: a 20 by 12 box gives 8
// * 20 / 12 = 13.3, so 14. An unreadable symbol or one without height counts as square, which also
// avoids dividing by zero.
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
    // One decimal only, so 10.04 and 10.0 share a key and whichever is asked for first decides the
    // font for both.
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
    // Map nodes don't move on insertion, so references handed out earlier stay valid.
    return found->second;
}

double UsageHeaderFont::width(std::string_view text, const TextFace& textFace) const {
    const QFont& font = face(textFace.size, QString::fromStdString(textFace.weight), textFace.monospaced);
    return QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double UsageHeaderFont::chevronWidth() const {
    static const double width = measuredChevron();
    return width;
}

} // namespace torvel
