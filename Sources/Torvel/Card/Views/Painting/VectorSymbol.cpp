#include "Torvel/Card/Views/Painting/VectorSymbol.h"

#include "Torvel/Card/Glyphs/VectorArt.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <map>
#include <optional>

namespace torvel {

namespace {

// The symbols are read once each and kept for the run (main thread only).
const std::optional<VectorArt>& symbolArt(const QString& name) {
    static std::map<QString, std::optional<VectorArt>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        found = cache.emplace(name, VectorArt::load(QStringLiteral(":/Symbols/") + name + QStringLiteral(".svg"))).first;
    }
    return found->second;
}

} // namespace

VectorSymbol::VectorSymbol(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void VectorSymbol::setName(const QString& name) {
    if (name == symbolName) return;
    symbolName = name;
    update();
    Q_EMIT nameChanged();
}

void VectorSymbol::setColor(const QColor& color) {
    if (color == tint) return;
    tint = color;
    update();
    Q_EMIT colorChanged();
}

void VectorSymbol::paint(QPainter* painter) {
    // No name is no symbol, not a file to look for.
    if (symbolName.isEmpty()) return;
    const auto& art = symbolArt(symbolName);
    if (!art || width() <= 0 || height() <= 0) return;
    // Drawn at the screen's pixels, so the symbol stays crisp on a scaled display.
    const double scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    QImage image = art->renderTinted(pixels, tint);
    image.setDevicePixelRatio(scale);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}

} // namespace torvel
