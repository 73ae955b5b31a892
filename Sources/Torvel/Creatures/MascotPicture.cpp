#include "Torvel/Creatures/MascotPicture.h"

#include "Torvel/Card/TorvelFontBook.h"
#include "TorvelCore/Creatures/Rivad/RivadMotion.h"
#include "TorvelCore/Creatures/Rivad/ZovuvFrameDrawing.h"
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"
#include "TorvelCore/Creatures/Scenes/MascotOverlayArt.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace torvel {

namespace {

ZovuvScene zovuvScene(MascotAgentStatus status, bool atEase) {
    if (MascotAgentStatuses::isBusy(status)) return ZovuvScene::work;
    if (MascotAgentStatuses::isWaiting(status)) return ZovuvScene::alert;
    return atEase ? ZovuvScene::atEase : ZovuvScene::sleep;
}

void fillItem(QPainter& painter, const CreatureDrawItem& item) {
    const QColor colour = MascotPainting::colour(item.colour, item.opacity);
    if (item.shape == CreatureDrawItem::Shape::quad) {
        QPainterPath path;
        path.moveTo(item.corners[0].x, item.corners[0].y);
        for (std::size_t i = 1; i < item.corners.size(); ++i) path.lineTo(item.corners[i].x, item.corners[i].y);
        path.closeSubpath();
        painter.fillPath(path, colour);
        return;
    }
    painter.fillRect(QRectF(item.rect.x, item.rect.y, item.rect.width, item.rect.height), colour);
}

void paintZ(QPainter& painter, double size, double fontSize, double opacity, double offsetX, double offsetY) {
    if (opacity <= 0) return;
    QFont font = TorvelFontBook::monospacedFont(fontSize, QFont::Black);
    painter.setFont(font);
    painter.setPen(MascotPainting::colour({1, 1, 1}, opacity));
    const QPointF centre(size / 2 + offsetX, size / 2 + offsetY);
    const QRectF box(centre.x() - fontSize, centre.y() - fontSize, 2 * fontSize, 2 * fontSize);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("z"));
}

void paintHalo(QPainter& painter, double size, const CreatureRGB& colour, double opacity) {
    if (opacity <= 0) return;
    const double diameter = 0.8 * size;
    const double radius = 0.05 * size;
    const QImage& image = MascotPainting::halo(diameter, radius, colour, painter.device()->devicePixelRatioF());
    const double side = image.width() / image.devicePixelRatioF();
    painter.save();
    painter.setOpacity(opacity);
    painter.drawImage(QRectF((size - side) / 2, (size - side) / 2, side, side), image);
    painter.restore();
}

} // namespace

std::optional<double> MascotPicture::interval() const {
    if (species) return CreatureViewScenes::interval(CreatureViewScenes::choose(status, atEase, joyHop));
    return zovuvScene(status, atEase) == ZovuvScene::work || zovuvScene(status, atEase) == ZovuvScene::alert ? 0.03 : 0.12;
}

double MascotPicture::overflowAbove(double size) const {
    if (species) return CreatureViewScenes::joyHopHeadroom(*species, size, joyHop).value_or(0);
    return std::ceil(0.3 * size);
}

double MascotPicture::overflowRight(double size) const { return species ? 0 : std::ceil(0.35 * size); }

void MascotPicture::paint(QPainter& painter, double size, double t, std::optional<double> askStart, double speed) const {
    painter.setRenderHint(QPainter::Antialiasing);
    if (species) {
        const CreatureViewScene scene = CreatureViewScenes::choose(status, atEase, joyHop);
        painter.save();
        // The scene keeps to its square; a joy hop may leave it upwards by its headroom.
        const double headroom = overflowAbove(size);
        painter.setClipRect(QRectF(0, -headroom, size, size + headroom));
        switch (scene) {
        case CreatureViewScene::work: MascotPainting::replay(painter, CreatureViewScenes::workCanvas(*species, size, size, t)); break;
        case CreatureViewScene::alert:
            paintHalo(painter, size, species->palette.alert, CreatureViewScenes::haloOpacity(t, askStart, speed));
            MascotPainting::replay(painter, CreatureViewScenes::alertCanvas(*species, size, size, t));
            break;
        case CreatureViewScene::sleep:
            MascotPainting::replay(painter, CreatureViewScenes::sleepCanvas(*species, size, size, t));
            for (int i = 0; i < 3; ++i) {
                const CreatureFloatingZ z = CreatureViewScenes::floatingZ(t, i, size);
                paintZ(painter, size, z.fontSize, z.opacity, z.offsetX, z.offsetY);
            }
            break;
        case CreatureViewScene::atEase:
            MascotPainting::replay(painter, CreatureViewScenes::atEaseCanvas(*species, size, size, t, atEaseSeed));
            break;
        case CreatureViewScene::joyHop:
            painter.translate(0, -headroom);
            MascotPainting::replay(painter, CreatureViewScenes::joyHopCanvas(*species, size, *joyHop));
            break;
        }
        painter.restore();
        return;
    }
    if (!skin) return;
    const ZovuvScene scene = zovuvScene(status, atEase);
    const RivadPoseState pose = RivadMotion::state(scene, t, scene == ZovuvScene::atEase ? atEaseSeed : 0);
    if (scene == ZovuvScene::alert) paintHalo(painter, size, skin->alert, CreatureViewScenes::haloOpacity(t, askStart, speed));
    MascotPainting::replay(painter, ZovuvFrameDrawing::draw(size, size, scene, pose, t, *skin));
    if (scene == ZovuvScene::sleep) {
        for (int i = 0; i < 3; ++i) {
            const RivadZ z = RivadMotion::z(i, t, size);
            paintZ(painter, size, z.fontSize, z.opacity, z.offsetX, z.offsetY);
        }
    }
}

namespace MascotPainting {

QColor colour(const CreatureRGB& rgb, double opacity) {
    return QColor::fromRgbF(static_cast<float>(rgb.r), static_cast<float>(rgb.g), static_cast<float>(rgb.b),
                            static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

void replay(QPainter& painter, const CreatureDrawList& list) {
    const bool layered = std::any_of(list.begin(), list.end(),
                                     [](const CreatureDrawItem& item) { return item.layer == CreatureDrawItem::Layer::atop; });
    if (!layered) {
        for (const CreatureDrawItem& item : list) fillItem(painter, item);
        return;
    }
    // The figure and its marks go through a layer of their own, so that the marks paint only
    // where the figure is; the layer lands on the canvas where the group ends.
    QPaintDevice* device = painter.device();
    QImage layer(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(device->devicePixelRatioF());
    layer.fill(Qt::transparent);
    QPainter inside;
    bool open = false;
    bool landed = false;
    const auto land = [&] {
        if (!open || landed) return;
        inside.end();
        landed = true;
        painter.save();
        painter.resetTransform();
        painter.drawImage(QPointF(0, 0), layer);
        painter.restore();
    };
    for (const CreatureDrawItem& item : list) {
        if (item.layer == CreatureDrawItem::Layer::canvas) {
            land();
            fillItem(painter, item);
            continue;
        }
        if (!open) {
            inside.begin(&layer);
            inside.setRenderHint(QPainter::Antialiasing);
            inside.setWorldTransform(painter.worldTransform());
            open = true;
        }
        inside.setCompositionMode(item.layer == CreatureDrawItem::Layer::atop ? QPainter::CompositionMode_SourceAtop
                                                                              : QPainter::CompositionMode_SourceOver);
        fillItem(inside, item);
    }
    land();
}

const QImage& halo(double diameter, double radius, const CreatureRGB& rgb, double dpr) {
    static std::map<std::tuple<int, int, int, int, int, int>, QImage> cache;
    const auto key = std::tuple{static_cast<int>(std::lround(diameter * 100)), static_cast<int>(std::lround(radius * 100)),
                                static_cast<int>(std::lround(rgb.r * 255)), static_cast<int>(std::lround(rgb.g * 255)),
                                static_cast<int>(std::lround(rgb.b * 255)), static_cast<int>(std::lround(dpr * 100))};
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    // A radial fall-off stands for the Gaussian blur: full inside the circle less the radius, clear
    // a radius beyond it.
    const double side = diameter + 4 * radius;
    const int pixels = std::max(1, static_cast<int>(std::ceil(side * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2, side / 2);
    const double outer = diameter / 2 + 2 * radius;
    QRadialGradient gradient(centre, outer);
    const double inner = std::max(0.0, (diameter / 2 - radius) / outer);
    gradient.setColorAt(0, colour(rgb));
    gradient.setColorAt(inner, colour(rgb));
    gradient.setColorAt((diameter / 2) / outer, colour(rgb, 0.5));
    gradient.setColorAt(1, colour(rgb, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    painter.end();
    return cache.emplace(key, std::move(image)).first->second;
}

void paintOverlay(QPainter& painter, MascotOverlay overlay, double size, double t, bool reduceMotion, bool animationsActive,
                  std::optional<double> staticTime) {
    painter.setRenderHint(QPainter::Antialiasing);
    switch (overlay) {
    case MascotOverlay::none: return;
    case MascotOverlay::celebrate: replay(painter, MascotOverlayArt::sparkCanvas(t, reduceMotion, size)); return;
    case MascotOverlay::permission:
        // While the creature runs its own alert scene the glyph would only repeat it.
        if (animationsActive || (staticTime && *staticTime != 0)) return;
        replay(painter, MascotOverlayArt::glyph(overlay, size, MascotOverlayArt::alertC()));
        return;
    case MascotOverlay::seal: {
        const ThemeColor& done = TorvelTheme::done;
        replay(painter, MascotOverlayArt::glyph(overlay, size, CreatureRGB{done.red, done.green, done.blue}));
        return;
    }
    default: replay(painter, MascotOverlayArt::glyph(overlay, size, MascotOverlayArt::alertC())); return;
    }
}

} // namespace MascotPainting

} // namespace torvel
