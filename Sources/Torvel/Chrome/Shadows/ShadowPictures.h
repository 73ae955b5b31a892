#pragma once

#include "TorvelCore/Shadows/ShadowBlur.h"
#include "TorvelCore/Shadows/ShadowNinePatch.h"

#include <QColor>
#include <QImage>
#include <QPoint>

namespace torvel {

// The pictures a renderer without shaders draws shadows and glows from, in device pixels with
// premultiplied alpha. Each is made once per look and kept while the look is in use, so the
// shadows of one look share one picture. Main thread only.
namespace ShadowPictures {

// The nine-patch picture of an opaque rounded rectangle's shadow in `color`.
QImage roundedRectangle(const ShadowNinePatch& patch, const ShadowBlur& blur, const QColor& color);

// The shadow of `source` in `color`, moved by `offset`; `withSource` draws the source over it at its
// own place, as the shader effect draws both. `origin` is the picture's top-left corner from the source's.
struct Cast {
    QImage picture;
    QPoint origin;
};
Cast cast(const QImage& source, const ShadowBlur& blur, const QColor& color, QPoint offset, bool withSource);

} // namespace ShadowPictures

} // namespace torvel
