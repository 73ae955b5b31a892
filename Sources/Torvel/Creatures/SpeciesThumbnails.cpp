/*
 * Answers a thumbnail from a process-wide map and paints it through MascotPicture when its key is
 * not there yet. The map and the counter have no lock.
 */
#include "Torvel/Creatures/SpeciesThumbnails.h"

#include "Torvel/Creatures/MascotPicture.h"

#include <QPainter>

#include <map>

namespace torvel::SpeciesThumbnails {

namespace {

std::map<std::string, QImage>& cache() {
    static std::map<std::string, QImage> images;
    return images;
}

int rendered = 0;

} // namespace

std::string cacheKey(const SpeciesSpec* species, ZovuvVariant zovuv) {
    if (species) return species->id;
    return zovuv == ZovuvVariant::starlight ? "zovuv-starlight" : "zovuv";
}

QImage image(const SpeciesSpec* species, ZovuvVariant zovuv) {
    const std::string key = cacheKey(species, zovuv);
    if (const auto found = cache().find(key); found != cache().end()) return found->second;
    // The mascot of "claude" at rest and not just done sleeps; frozen, it shows time 0.
    MascotPicture picture;
    picture.species = species;
    // Either the species or the skin is set, not both; the skin is borrowed from ZovuvSkin.
    picture.skin = species ? nullptr : &ZovuvSkin::of(zovuv);
    picture.status = MascotAgentStatus::idle;
    picture.atEase = false;
    // 18 points at 2 pixels a point make a 36 pixel square.
    const int pixels = static_cast<int>(points * pixelRatio);
    QImage drawn(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Returns before the counter and the map are touched, so a failed allocation is not cached.
    if (drawn.isNull()) return {};
    drawn.setDevicePixelRatio(pixelRatio);
    drawn.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image it paints on is moved into the map.
        QPainter painter(&drawn);
        picture.paint(painter, points, 0, std::nullopt, 1);
    }
    ++rendered;
    return cache().emplace(key, std::move(drawn)).first->second;
}

int renderCount() { return rendered; }

} // namespace torvel::SpeciesThumbnails
