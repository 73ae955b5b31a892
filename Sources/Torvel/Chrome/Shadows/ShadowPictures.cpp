/*
 * Makes shadow pictures on the CPU and keeps the 64 most recently asked for. Both entry points
 * turn the look and whatever else shapes the picture into a byte key, and the costly work runs
 * only when that key is not kept: a coverage mask is blurred, then tinted. The kept list is one
 * static vector changed without a lock, even by a lookup that finds its picture.
 */
#include "Torvel/Chrome/Shadows/ShadowPictures.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace torvel::ShadowPictures {

namespace {

// Looks in use at once are few (the panel's plates, keys and lamps, a few glows); beyond these the
// least recently asked for is dropped, and a shadow still drawing it keeps its own copy.
constexpr std::size_t keptLooks = 64;

// The newest first.
std::vector<std::pair<QByteArray, QImage>>& kept() {
    static std::vector<std::pair<QByteArray, QImage>> pictures;
    return pictures;
}

// A hit is rotated to the front, so the back is the picture unused for longest. `make` must depend
// on nothing that the key leaves out, or a later call would get a picture made for other values.
template <typename Make>
QImage remembered(const QByteArray& key, Make make) {
    auto& pictures = kept();
    const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != pictures.end()) {
        std::rotate(pictures.begin(), found, found + 1);
        return pictures.front().second;
    }
    QImage picture = make();
    // Inserting before trimming means a 65th picture pushes out the oldest, never the one just
    // made.
    pictures.insert(pictures.begin(), {key, picture});
    if (pictures.size() > keptLooks) pictures.pop_back();
    return picture;
}

// The form letter keeps the kinds of picture apart: 'r' for a rounded rectangle, 's' for a cast
// with its source, 'c' for one without. Callers append what else shapes their picture.
QByteArray lookKey(char form, const ShadowBlur& blur, const QColor& color) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << static_cast<qint8>(form) << blur.radius << blur.samples << blur.spread << static_cast<quint64>(color.rgba64());
    return key;
}

// Converting first lets the loop read every row as 32-bit pixels, whatever format came in; alpha 0
// to 255 becomes coverage 0 to 1.
AlphaMask alphaOf(const QImage& picture) {
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AlphaMask mask = AlphaMask::clear(premultiplied.width(), premultiplied.height());
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)] =
                static_cast<float>(qAlpha(row[x])) / 255.0F;
        }
    }
    return mask;
}

// The colour is multiplied by its alpha once, then by each pixel's coverage, as the premultiplied
// format requires. Red at alpha 0.5 under coverage 0.5 gives 0.25 * 255 + 0.5, so red and alpha
// are both 64.
QImage tinted(const AlphaMask& mask, const QColor& color) {
    QImage picture(mask.width, mask.height, QImage::Format_ARGB32_Premultiplied);
    const float alpha = static_cast<float>(color.alphaF());
    const float red = static_cast<float>(color.redF()) * alpha;
    const float green = static_cast<float>(color.greenF()) * alpha;
    const float blue = static_cast<float>(color.blueF()) * alpha;
    auto channel = [](float value) { return static_cast<int>(value * 255.0F + 0.5F); };
    for (int y = 0; y < mask.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < mask.width; ++x) {
            const float cover = mask.at(x, y);
            row[x] = qRgba(channel(red * cover), channel(green * cover), channel(blue * cover), channel(alpha * cover));
        }
    }
    return picture;
}

} // namespace

QImage roundedRectangle(const ShadowNinePatch& patch, const ShadowBlur& blur, const QColor& color) {
    QByteArray key = lookKey('r', blur, color);
    QDataStream out(&key, QIODevice::Append);
    out << patch.across.sourceExtent << patch.down.sourceExtent << patch.cornerRadius;
    return remembered(key, [&] { return tinted(blur.cast(patch.source()), color); });
}

// The shadow reaches `reach` pixels past the source on each side. A 10 by 10 source with reach 3
// and offset (0, 5) has its shadow at (-3, 2), 16 by 16; with the source the picture is 16 by 18
// with origin (-3, 0), the shadow painted at (0, 2) and the source at (3, 0).
Cast cast(const QImage& source, const ShadowBlur& blur, const QColor& color, QPoint offset, bool withSource) {
    const int reach = blur.reach();
    const QRect sourceRect(0, 0, source.width(), source.height());
    const QRect shadowRect = sourceRect.adjusted(-reach, -reach, reach, reach).translated(offset);
    const QRect drawn = withSource ? sourceRect.united(shadowRect) : shadowRect;
    QByteArray key = lookKey(withSource ? 's' : 'c', blur, color);
    QDataStream out(&key, QIODevice::Append);
    // The size goes in beside the hash because the same bytes can be rows of another width.
    out << offset << source.size()
        << QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char*>(source.constBits()),
                                                            static_cast<qsizetype>(source.sizeInBytes())),
                                    QCryptographicHash::Sha1);
    QImage picture = remembered(key, [&] {
        QImage made(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and both drawings blend onto what is there.
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.drawImage(shadowRect.topLeft() - drawn.topLeft(), tinted(blur.cast(alphaOf(source)), color));
        if (withSource) painter.drawImage(-drawn.topLeft(), source);
        return made;
    });
    return Cast{picture, drawn.topLeft()};
}

} // namespace torvel::ShadowPictures
