#pragma once

#include "TorvelCore/Creatures/Scenes/CreaturePixelPicture.h"

#include <QByteArray>
#include <QHash>
#include <QImage>

#include <functional>
#include <list>
#include <memory>

class QQuickWindow;
class QSGTexture;

namespace torvel {

// The textures of every mascot of one window, shared by every seat that shows the same picture: a
// pose, a sleep glyph or a halo is drawn and uploaded once, however many seats show it. The most
// recently used stay; a texture a node still shows lives on until that node lets it go. Used on the
// window's render thread only.
class MascotTextures {
public:
    using Texture = std::shared_ptr<QSGTexture>;

    explicit MascotTextures(QQuickWindow* window) : window(window) {}

    // The window's textures, made on first use and dropped with its scene graph.
    static MascotTextures& of(QQuickWindow* window);

    Texture figure(const CreaturePixelPicture& picture);
    // An image that lives on (a halo, a glyph), by its cache key.
    Texture image(const QImage& image);
    std::size_t count() const { return static_cast<std::size_t>(entries.size()); }

    static constexpr std::size_t keptTextures = 64;

private:
    Texture find(const QByteArray& key, const std::function<QImage()>& draw);

    struct Entry {
        Texture texture;
        std::list<QByteArray>::iterator age;
    };

    QQuickWindow* window;
    QHash<QByteArray, Entry> entries;
    // Least recently used first.
    std::list<QByteArray> ages;
};

} // namespace torvel
