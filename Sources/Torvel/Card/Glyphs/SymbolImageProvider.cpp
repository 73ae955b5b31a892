/*
 * Answers image requests by splitting the text at its last slash into a symbol name and a tint,
 * loading that symbol through VectorArt and painting it in the tint. Nothing is cached here, so
 * each request reads its drawing anew.
 */
#include "Torvel/Card/Glyphs/SymbolImageProvider.h"

#include "Torvel/Card/Glyphs/VectorArt.h"

#include <QColor>

#include <optional>

namespace torvel {

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

QImage SymbolImageProvider::requestImage(const QString& request, QSize* size, const QSize& requestedSize) {
    const qsizetype slash = request.lastIndexOf(QLatin1Char('/'));
    const QString name = request.left(slash);
    const QColor tint(QLatin1Char('#') + request.mid(slash + 1));
    // Width and height fall back separately: a request for 24 by 0 gives 24 by 16.
    const QSize pixels(requestedSize.width() > 0 ? requestedSize.width() : 16,
                       requestedSize.height() > 0 ? requestedSize.height() : 16);
    if (size) *size = pixels;
    // Only names of the app's own drawings; anything else draws nothing.
    const std::optional<VectorArt> art =
        slash > 0 && tint.isValid() && !name.contains(QLatin1Char('/')) && !name.contains(QStringLiteral(".."))
            ? VectorArt::load(QStringLiteral(":/Symbols/") + name + QStringLiteral(".svg"))
            : std::nullopt;
    if (!art) {
        // A blank image of the reported size, not a null one, which Qt Quick would treat as a
        // failed load.
        QImage none(pixels, QImage::Format_ARGB32_Premultiplied);
        none.fill(Qt::transparent);
        return none;
    }
    return art->renderTinted(pixels, tint);
}

} // namespace torvel
