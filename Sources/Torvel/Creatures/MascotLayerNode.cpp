/*
 * Shows one shared texture by attaching a single image node below an opacity node, and shows
 * nothing by detaching that node, which is kept for the next call.
 */
#include "Torvel/Creatures/MascotLayerNode.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace torvel {

MascotLayerNode::MascotLayerNode(QQuickWindow* window, QSGTexture::Filtering filtering) : image(window->createImageNode()) {
    image->setOwnsTexture(false);
    image->setFiltering(filtering);
    image->setMipmapFiltering(QSGTexture::None);
}

MascotLayerNode::~MascotLayerNode() {
    // Gone before the texture it shows.
    if (image->parent()) removeChildNode(image);
    // A hidden image has no parent to free it, so it is deleted here in either case.
    delete image;
}

void MascotLayerNode::show(MascotTextures::Texture texture, const QRectF& rect, const QRectF& source, double opacity) {
    if (!texture || rect.isEmpty() || source.isEmpty() || opacity <= 0) {
        hide();
        return;
    }
    // The image is pointed at the new texture before the old one is released, so it never refers
    // to a freed one.
    if (texture != held) {
        image->setTexture(texture.get());
        held = std::move(texture);
    }
    image->setRect(rect);
    image->setSourceRect(source);
    setOpacity(opacity);
    if (!image->parent()) appendChildNode(image);
}

void MascotLayerNode::hide() {
    if (image->parent()) removeChildNode(image);
}

} // namespace torvel
