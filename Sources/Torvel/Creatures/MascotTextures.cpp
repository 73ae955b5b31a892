/*
 * Keeps one texture cache per window in a locked registry and drops it when the window's scene
 * graph or the window itself goes. A picture or image is reduced to a byte key; a known key
 * returns the shared texture, and a new one is drawn, uploaded and remembered. The lock covers the
 * registry alone, not the caches in it.
 */
#include "Torvel/Creatures/MascotTextures.h"

#include "Torvel/Creatures/MascotPicture.h"

#include <QQuickWindow>
#include <QSGTexture>

#include <map>
#include <mutex>

namespace torvel {

namespace {

std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::map<QQuickWindow*, std::unique_ptr<MascotTextures>>& registry() {
    static std::map<QQuickWindow*, std::unique_ptr<MascotTextures>> windows;
    return windows;
}

// The cache is moved out under the lock and destroyed on return, after the lock is released. A
// second call for the same window finds nothing and does nothing.
void forget(QQuickWindow* window) {
    std::unique_ptr<MascotTextures> dropped;
    {
        const std::lock_guard<std::mutex> held(registryLock());
        const auto found = registry().find(window);
        if (found == registry().end()) return;
        dropped = std::move(found->second);
        registry().erase(found);
    }
}

template <typename Value> void append(QByteArray& key, Value value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The key holds the whole content rather than a hash, so different pictures cannot share a
// texture. The shape byte comes before the numbers and tells quads from rectangles, and the
// leading letter keeps these keys apart from those of images.
QByteArray keyOf(const CreaturePixelPicture& picture) {
    QByteArray key;
    key.reserve(static_cast<qsizetype>(16 + picture.fills.size() * 24));
    key.append('f');
    append(key, picture.width);
    append(key, picture.height);
    for (const CreaturePixelFill& fill : picture.fills) {
        append(key, static_cast<std::uint8_t>(fill.shape));
        append(key, static_cast<std::uint8_t>(fill.layer));
        append(key, fill.red);
        append(key, fill.green);
        append(key, fill.blue);
        append(key, fill.alpha);
        if (fill.shape == CreatureDrawItem::Shape::quad) {
            for (const int corner : fill.corners) append(key, corner);
        } else {
            append(key, fill.x);
            append(key, fill.y);
            append(key, fill.width);
            append(key, fill.height);
        }
    }
    return key;
}

} // namespace

MascotTextures& MascotTextures::of(QQuickWindow* window) {
    const std::lock_guard<std::mutex> held(registryLock());
    auto& textures = registry()[window];
    if (!textures) {
        textures = std::make_unique<MascotTextures>(window);
        // The textures belong to the scene graph: they go when it goes, on its own thread.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { forget(window); },
                         Qt::DirectConnection);
        QObject::connect(window, &QObject::destroyed, [window] { forget(window); });
    }
    return *textures;
}

MascotTextures::Texture MascotTextures::figure(const CreaturePixelPicture& picture) {
    return find(keyOf(picture), [&picture] { return MascotPainting::image(picture); });
}

// The cache key belongs to the image's data, so an image rebuilt for each call would miss every
// time.
MascotTextures::Texture MascotTextures::image(const QImage& image) {
    QByteArray key("i");
    append(key, image.cacheKey());
    return find(key, [&image] { return image; });
}

MascotTextures::Texture MascotTextures::find(const QByteArray& key, const std::function<QImage()>& draw) {
    if (const auto found = entries.find(key); found != entries.end()) {
        // Moves the key to the recently used end; a splice keeps the stored iterator valid.
        ages.splice(ages.end(), ages, found->age);
        return found->texture;
    }
    QImage image = draw();
    // A halo carries its own ratio. It is reset on this copy, so the caller's image keeps it.
    image.setDevicePixelRatio(1);
    Texture texture(window->createTextureFromImage(image));
    // A failed upload is not remembered, so the next request tries again.
    if (!texture) return {};
    ages.push_back(key);
    entries.insert(key, Entry{texture, std::prev(ages.end())});
    // The 65th entry pushes out the oldest. The new one is at the back and stays.
    while (ages.size() > keptTextures) {
        entries.remove(ages.front());
        ages.pop_front();
    }
    return texture;
}

} // namespace torvel
