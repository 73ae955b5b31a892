#pragma once

#include "Torvel/Creatures/MascotTextures.h"

#include <QRectF>
#include <QSGOpacityNode>
#include <QSGTexture>

class QQuickWindow;
class QSGImageNode;

namespace torvel {

// One shared texture of a mascot drawing at an opacity, or nothing: the node a pose, a halo or a
// glyph sits on. It holds the texture it shows, so the window's cache may let it go meanwhile.
class MascotLayerNode : public QSGOpacityNode {
public:
    MascotLayerNode(QQuickWindow* window, QSGTexture::Filtering filtering);
    ~MascotLayerNode() override;
    MascotLayerNode(const MascotLayerNode&) = delete;
    MascotLayerNode& operator=(const MascotLayerNode&) = delete;

    // The part `source` of the texture (its pixels) over `rect` (the item's points).
    void show(MascotTextures::Texture texture, const QRectF& rect, const QRectF& source, double opacity);
    void hide();

private:
    QSGImageNode* image;
    MascotTextures::Texture held;
};

} // namespace torvel
