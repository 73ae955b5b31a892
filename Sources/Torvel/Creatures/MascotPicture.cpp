/*
 * Turns a mascot's status and a time into pixel art, a halo and rising letters, all placed in
 * device pixels of one canvas. The status picks a scene, the scene gives a draw list, and the list
 * is fitted to whole pixels before it is painted. The overflow methods fix the canvas size and the
 * vertical offset that the figure, halo and letters share, so a change there moves them together.
 * The placing methods can be used separately, while paint stacks halo, figure and letters in that
 * order. Halo and letter images are cached for the life of the process.
 */
#include "Torvel/Creatures/MascotPicture.h"

#include "Torvel/Card/TorvelFontBook.h"
#include "TorvelCore/Creatures/Rivad/RivadMotion.h"
#include "TorvelCore/Creatures/Rivad/ZovuvFrameDrawing.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"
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

// Busy is tested before waiting, and atEase counts only when the status is neither.
ZovuvScene zovuvScene(MascotAgentStatus status, bool atEase) {
    if (MascotAgentStatuses::isBusy(status)) return ZovuvScene::work;
    if (MascotAgentStatuses::isWaiting(status)) return ZovuvScene::alert;
    return atEase ? ZovuvScene::atEase : ZovuvScene::sleep;
}

// Rounds to the nearest device pixel: 10.5 points at ratio 1.5 is 15.75, so 16.
int pixels(double points, double ratio) { return static_cast<int>(std::lround(points * ratio)); }

std::uint8_t eightBits(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

// A quad's corners are x, y pairs in sixteenths of a pixel, so a stored 24 lands at 1.5.
// Rectangles are already whole pixels.
void paintFill(QPainter& painter, const CreaturePixelFill& fill) {
    const QColor colour(fill.red, fill.green, fill.blue, fill.alpha);
    if (fill.shape == CreatureDrawItem::Shape::quad) {
        QPainterPath path;
        path.moveTo(fill.corners[0] / 16.0, fill.corners[1] / 16.0);
        for (std::size_t i = 1; i < 4; ++i) path.lineTo(fill.corners[2 * i] / 16.0, fill.corners[2 * i + 1] / 16.0);
        path.closeSubpath();
        painter.fillPath(path, colour);
        return;
    }
    painter.fillRect(QRect(fill.x, fill.y, fill.width, fill.height), colour);
}

// Cuts every fill to the rectangle and leaves out what falls outside it.
void clipTo(CreaturePixelPicture& picture, const QRect& clip) {
    std::erase_if(picture.fills, [&](CreaturePixelFill& fill) {
        if (fill.shape != CreatureDrawItem::Shape::rect) return false;
        // With a clip 40 pixels wide, a fill at x 36 of width 10 keeps its x and shrinks to width
        // 4. Quads were passed through above and keep their corners.
        const QRect cut = QRect(fill.x, fill.y, fill.width, fill.height).intersected(clip);
        if (cut.isEmpty()) return true;
        fill.x = cut.x();
        fill.y = cut.y();
        fill.width = cut.width();
        fill.height = cut.height();
        return false;
    });
}

} // namespace

// A species may have no interval at all, while the rabbit has one in every scene: the short one
// for work and alert, the long one at rest.
std::optional<double> MascotPicture::interval() const {
    if (species) return CreatureViewScenes::interval(CreatureViewScenes::choose(status, atEase, joyHop));
    return zovuvScene(status, atEase) == ZovuvScene::work || zovuvScene(status, atEase) == ZovuvScene::alert ? 0.03 : 0.12;
}

// The rabbit's room is rounded up to whole points: a size of 27 gives 8.1, so 9.
double MascotPicture::overflowAbove(double size) const {
    if (species) return CreatureViewScenes::joyHopHeadroom(*species, size, joyHop).value_or(0);
    return std::ceil(0.3 * size);
}

double MascotPicture::overflowRight(double size) const { return species ? 0 : std::ceil(0.35 * size); }

// The small subtraction keeps floating-point noise from adding a pixel to a product that should be
// whole. A rabbit of size 27 at ratio 2 gets (27 + 10) × 2 = 74 by (27 + 9) × 2 = 72 pixels.
// Neither side falls below 1.
QSize MascotPicture::canvasPixels(double size, double ratio) const {
    return QSize(std::max(1, static_cast<int>(std::ceil((size + overflowRight(size)) * ratio - 1e-9))),
                 std::max(1, static_cast<int>(std::ceil((size + overflowAbove(size)) * ratio - 1e-9))));
}

// Each scene draws in its own pixel box, which is then set below the room kept above the square.
// Time t goes to the scene as it is, except that a joy hop runs on its own seconds.
CreaturePixelPicture MascotPicture::figure(double size, double t, double ratio) const {
    const QSize canvas = canvasPixels(size, ratio);
    const double top = overflowAbove(size);
    if (species) {
        const CreatureViewScene scene = CreatureViewScenes::choose(status, atEase, joyHop);
        const CreatureRect box = CreatureViewScenes::pixelBox(*species, scene, size, ratio);
        CreatureDrawList list;
        double originY = top + box.y;
        switch (scene) {
        case CreatureViewScene::work: list = CreatureViewScenes::workCanvas(*species, box.width, box.height, t); break;
        case CreatureViewScene::alert: list = CreatureViewScenes::alertCanvas(*species, box.width, box.height, t); break;
        case CreatureViewScene::sleep: list = CreatureViewScenes::sleepCanvas(*species, box.width, box.height, t); break;
        case CreatureViewScene::atEase:
            list = CreatureViewScenes::atEaseCanvas(*species, box.width, box.height, t, atEaseSeed);
            break;
        case CreatureViewScene::joyHop:
            // The hop's canvas is given the headroom itself, so the headroom is taken off the
            // origin again; otherwise it would be counted twice and the creature would sit too
            // low. Reading joyHop relies on this scene being chosen only while it holds a value.
            list = CreatureViewScenes::joyHopCanvas(*species, box.width, box.height, top, *joyHop);
            originY -= top;
            break;
        }
        CreaturePixelPicture picture = CreaturePixelFit::picture(list, box.x, originY, ratio, canvas.width(), canvas.height());
        // The scene keeps to its square; a joy hop may leave it upwards by its headroom.
        clipTo(picture, QRect(0, 0, pixels(size, ratio), canvas.height()));
        return picture;
    }
    // With neither species nor skin the result is still a canvas of the right size, with no fills.
    if (!skin) return CreaturePixelPicture{canvas.width(), canvas.height(), {}};
    const ZovuvScene scene = zovuvScene(status, atEase);
    // The seed matters only to the at-ease scene; the others get 0.
    const RivadPoseState pose = RivadMotion::state(scene, t, scene == ZovuvScene::atEase ? atEaseSeed : 0);
    const CreatureRect box = ZovuvFrameDrawing::pixelBox(scene, size, ratio);
    return CreaturePixelFit::picture(ZovuvFrameDrawing::draw(box.width, box.height, scene, pose, t, *skin), box.x, top + box.y,
                                     ratio, canvas.width(), canvas.height());
}

// Points into the species or skin, which must outlive its use. Null when neither is set.
const CreatureRGB* MascotPicture::haloColour() const {
    if (species) return &species->palette.alert;
    return skin ? &skin->alert : nullptr;
}

// Also 0 when there is no halo colour, which lets paint read the colour without a check of its own
// once the alpha is above 0.
std::uint8_t MascotPicture::haloAlpha(double t, std::optional<double> askStart, double speed) const {
    if (!MascotAgentStatuses::isWaiting(status) || !haloColour()) return 0;
    return eightBits(CreatureViewScenes::haloOpacity(t, askStart, speed));
}

// The box takes its size from the cached image, so the diameter and radius here must match those
// in paint. For a species of size 20 at ratio 2 with no headroom, the image is (16 + 4 × 1) × 2 =
// 40 pixels wide, the centre is at 20, and the box starts at 0.
QRect MascotPicture::haloPixels(double size, double ratio) const {
    // The blur reaches two radii (0.05 × size each) past the circle of 0.8 × size: the square.
    const QImage& image = MascotPainting::halo(0.8 * size, 0.05 * size, haloColour() ? *haloColour() : CreatureRGB{}, ratio);
    const int left = pixels(size / 2, ratio) - image.width() / 2;
    const int top = pixels(overflowAbove(size) + size / 2, ratio) - image.height() / 2;
    return QRect(left, top, image.width(), image.height());
}

// The three letters differ only by their index, which the motion functions turn into size, opacity
// and offset at time t. The offsets are measured from the centre of the square, not of the canvas.
std::optional<std::array<MascotSleepGlyph, 3>> MascotPicture::sleepGlyphs(double size, double t, double ratio) const {
    const bool asleep = species ? CreatureViewScenes::choose(status, atEase, joyHop) == CreatureViewScene::sleep
                                : skin && zovuvScene(status, atEase) == ZovuvScene::sleep;
    if (!asleep) return std::nullopt;
    std::array<MascotSleepGlyph, 3> glyphs;
    for (int i = 0; i < 3; ++i) {
        // The rabbit's letter is copied into the species' type so that the placing below serves
        // both.
        const CreatureFloatingZ z = species ? CreatureViewScenes::floatingZ(t, i, size) : [&] {
            const RivadZ r = RivadMotion::z(i, t, size);
            return CreatureFloatingZ{r.fontSize, r.opacity, r.offsetX, r.offsetY};
        }();
        MascotSleepGlyph& glyph = glyphs[static_cast<std::size_t>(i)];
        glyph.pixelSize = std::max(1, pixels(z.fontSize, ratio));
        // The glyph's box is twice pixelSize wide, so taking off pixelSize centres it. At size 32
        // and ratio 2, an offset of 5 puts the centre at 42; a 12 pixel glyph then starts at 30
        // and ends at 54.
        glyph.x = pixels(size / 2 + z.offsetX, ratio) - glyph.pixelSize;
        glyph.y = pixels(overflowAbove(size) + size / 2 + z.offsetY, ratio) - glyph.pixelSize;
        glyph.alpha = eightBits(z.opacity);
    }
    return glyphs;
}

// A species' clip starts below any headroom, so its letters are cut at the square's edge.
QRect MascotPicture::glyphClip(double size, double ratio) const {
    if (species) return QRect(0, pixels(overflowAbove(size), ratio), pixels(size, ratio), pixels(size, ratio));
    return QRect(QPoint(0, 0), canvasPixels(size, ratio));
}

void MascotPicture::paint(QPainter& painter, double size, double t, std::optional<double> askStart, double speed) const {
    const double ratio = painter.device()->devicePixelRatioF();
    painter.save();
    // Drawn in device pixels, the square's top-left corner at the painter's origin.
    painter.translate(0, -overflowAbove(size));
    painter.scale(1 / ratio, 1 / ratio);
    if (const std::uint8_t alpha = haloAlpha(t, askStart, speed)) {
        painter.setOpacity(alpha / 255.0);
        // The halo image carries a device pixel ratio, so it is drawn into an explicit pixel box;
        // drawn at a point, it would come out smaller by that ratio.
        painter.drawImage(QRectF(haloPixels(size, ratio)), MascotPainting::halo(0.8 * size, 0.05 * size, *haloColour(), ratio));
        painter.setOpacity(1);
    }
    painter.drawImage(QPoint(0, 0), MascotPainting::image(figure(size, t, ratio)));
    // The clip and the last opacity set here are undone by the restore at the end.
    if (const auto glyphs = sleepGlyphs(size, t, ratio)) {
        painter.setClipRect(glyphClip(size, ratio));
        for (const MascotSleepGlyph& glyph : *glyphs) {
            if (glyph.alpha == 0) continue;
            painter.setOpacity(glyph.alpha / 255.0);
            painter.drawImage(QPoint(glyph.x, glyph.y), MascotPainting::sleepGlyph(glyph.pixelSize));
        }
    }
    painter.restore();
}

namespace MascotPainting {

QColor colour(const CreatureRGB& rgb, double opacity) {
    return QColor::fromRgbF(static_cast<float>(rgb.r), static_cast<float>(rgb.g), static_cast<float>(rgb.b),
                            static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

QImage image(const CreaturePixelPicture& picture) {
    // An empty picture still gets one pixel, since a painter cannot open on a null image.
    QImage image(std::max(picture.width, 1), std::max(picture.height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Only atop fills need a separate layer; without them every fill goes straight onto the canvas
    // in list order.
    const bool layered = std::any_of(picture.fills.begin(), picture.fills.end(),
                                     [](const CreaturePixelFill& fill) { return fill.layer == CreatureDrawItem::Layer::atop; });
    if (!layered) {
        for (const CreaturePixelFill& fill : picture.fills) paintFill(painter, fill);
        return image;
    }
    // The figure and its marks go through a layer of their own, so that the marks paint only
    // where the figure is; the layer lands on the canvas where the group ends.
    QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter inside;
    bool open = false;
    bool landed = false;
    // Closes the layer's painter and puts the layer on the canvas, at most once. The layered fills
    // must therefore form one unbroken run in the list.
    const auto land = [&] {
        if (!open || landed) return;
        inside.end();
        landed = true;
        painter.drawImage(QPoint(0, 0), layer);
    };
    // For a shadow on the canvas, a body, an atop mark and a desk on the canvas: the shadow is
    // painted directly, the body opens the layer, the mark colours only the body's pixels, and the
    // desk first lands the layer and then covers it.
    for (const CreaturePixelFill& fill : picture.fills) {
        if (fill.layer == CreatureDrawItem::Layer::canvas) {
            land();
            paintFill(painter, fill);
            continue;
        }
        if (!open) {
            inside.begin(&layer);
            open = true;
        }
        inside.setCompositionMode(fill.layer == CreatureDrawItem::Layer::atop ? QPainter::CompositionMode_SourceAtop
                                                                              : QPainter::CompositionMode_SourceOver);
        paintFill(inside, fill);
    }
    // Needed when the list ends inside the layered run, with no canvas fill after it to land the
    // layer.
    land();
    return image;
}

// Sizes and ratio are keyed in hundredths and colours in 255ths, so values that differ by less
// share an image. Entries are never removed and a map does not move its values, so the returned
// reference stays valid.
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
    // For diameter 16 and radius 1 the outer edge is at 10: the colour is full up to 0.7, half at
    // 0.8, which is the circle's own edge, and clear at 1. The floor of 0 covers a radius larger
    // than half the diameter.
    const double inner = std::max(0.0, (diameter / 2 - radius) / outer);
    gradient.setColorAt(0, colour(rgb));
    gradient.setColorAt(inner, colour(rgb));
    gradient.setColorAt((diameter / 2) / outer, colour(rgb, 0.5));
    gradient.setColorAt(1, colour(rgb, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    // The painter must let go of the image before the image is moved into the cache.
    painter.end();
    return cache.emplace(key, std::move(image)).first->second;
}

// The square is twice the letter's size, which leaves room around it, and must agree with the side
// that sleepGlyphs centres on.
const QImage& sleepGlyph(int pixelSize) {
    static std::map<int, QImage> cache;
    if (const auto found = cache.find(pixelSize); found != cache.end()) return found->second;
    const int side = 2 * std::max(pixelSize, 1);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = TorvelFontBook::monospacedFont(pixelSize, QFont::Black);
    // Sets the size in pixels, whatever the font came with, so the letter matches its box.
    font.setPixelSize(std::max(pixelSize, 1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("z"));
    painter.end();
    return cache.emplace(pixelSize, std::move(image)).first->second;
}

// Each case returns a canvas of the same side, even when it draws nothing.
CreaturePixelPicture overlay(MascotOverlay overlay, double size, double ratio, double t, bool reduceMotion, bool animationsActive,
                             std::optional<double> staticTime) {
    // The side is rounded up while the grid below is rounded down, so the art fits inside. Size 20
    // at ratio 2 gives a side of 40 pixels and a cell of 2 (from 2.5), so the art is 2 × 16 / 2 =
    // 16 points wide.
    const int side = std::max(1, static_cast<int>(std::ceil(size * ratio - 1e-9)));
    // The overlay's grid is a sixteenth of the square, made whole device pixels.
    const double width = std::max(1.0, std::floor(size * ratio / 16 + 1e-9)) * 16 / ratio;
    const auto drawn = [&](const CreatureDrawList& list) { return CreaturePixelFit::picture(list, 0, 0, ratio, side, side); };
    switch (overlay) {
    case MascotOverlay::none: return CreaturePixelPicture{side, side, {}};
    case MascotOverlay::celebrate: return drawn(MascotOverlayArt::sparkCanvas(t, reduceMotion, width));
    // The glyph is drawn only with animations off and a static time that is absent or 0.
    case MascotOverlay::permission:
        // While the creature runs its own alert scene the glyph would only repeat it.
        if (animationsActive || (staticTime && *staticTime != 0)) return CreaturePixelPicture{side, side, {}};
        return drawn(MascotOverlayArt::glyph(overlay, width, MascotOverlayArt::alertC()));
    case MascotOverlay::seal: {
        const ThemeColor& done = TorvelTheme::done;
        return drawn(MascotOverlayArt::glyph(overlay, width, CreatureRGB{done.red, done.green, done.blue}));
    }
    default: return drawn(MascotOverlayArt::glyph(overlay, width, MascotOverlayArt::alertC()));
    }
}

} // namespace MascotPainting

} // namespace torvel
