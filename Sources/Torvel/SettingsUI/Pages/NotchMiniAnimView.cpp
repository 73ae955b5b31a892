/*
 * Draws a small looping animation tile from shapes computed elsewhere. A timer asks for repaints,
 * and each paint turns the clock into a phase, fetches that phase's shapes and draws them in
 * order. The phase depends on the clock and not on counted ticks, so a late or skipped repaint
 * does not slow the loop. The timer runs while the tile is visible and motion is not reduced;
 * otherwise repaints come from the setters or the scene.
 */
#include "Torvel/SettingsUI/Pages/NotchMiniAnimView.h"

#include "Torvel/Platform/MotionPreference.h"
#include "TorvelCore/SettingsUI/NotchMiniAnim.h"
#include "TorvelCore/Support/ReferenceDate.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <array>

namespace torvel {

namespace {

struct LoopName {
    BehaviorAnim loop;
    const char* name;
};

// Read in both directions, from loop to name and back. A loop without an entry would read as an
// empty name and could not be chosen by the view.
constexpr std::array<LoopName, 4> loopNames{{
    {BehaviorAnim::hideFullscreen, "hideFullscreen"},
    {BehaviorAnim::hideNoSession, "hideNoSession"},
    {BehaviorAnim::collapseMouseLeave, "collapseMouseLeave"},
    {BehaviorAnim::clickJumpCollapse, "clickJumpCollapse"},
}};

QColor withOpacity(QColor color, double opacity) {
    // Scales the alpha the colour already has instead of replacing it: alpha 0.5 with opacity 0.4
    // gives 0.2.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QColor grey(double white) { return QColor::fromRgbF(static_cast<float>(white), static_cast<float>(white), static_cast<float>(white)); }

} // namespace

NotchMiniAnimView::NotchMiniAnimView(QQuickItem* parent)
    : QQuickPaintedItem(parent), reduced(MotionPreference::shared().reduceMotion()), now([] {
          return secondsSinceReferenceDate(WallClock::now());
      }) {
    setAntialiasing(true);
    setImplicitSize(NotchMiniAnim::tileWidth, NotchMiniAnim::tileHeight);
    // 30 ms gives about 33 repaints a second.
    ticks.setInterval(30);
    connect(&ticks, &QTimer::timeout, this, [this] { update(); });
    connect(this, &QQuickItem::visibleChanged, this, &NotchMiniAnimView::updateTicking);
    // visibleChanged reports later changes only, so the starting state is applied by hand.
    updateTicking();
}

QString NotchMiniAnimView::animationName() const {
    for (const LoopName& entry : loopNames)
        if (entry.loop == loop) return QString::fromLatin1(entry.name);
    return {};
}

void NotchMiniAnimView::setAnimationName(const QString& name) {
    for (const LoopName& entry : loopNames)
        if (name == QLatin1String(entry.name) && entry.loop != loop) {
            loop = entry.loop;
            Q_EMIT animationChanged();
            update();
        }
}

void NotchMiniAnimView::setOrange(const QColor& color) {
    if (color == eyeColor) return;
    eyeColor = color;
    Q_EMIT orangeChanged();
    update();
}

void NotchMiniAnimView::setReduceMotion(bool reduce) {
    if (reduce == reduced) return;
    reduced = reduce;
    Q_EMIT reduceMotionChanged();
    updateTicking();
    // With motion reduced the timer has just been stopped, so this request is what brings the
    // still frame onto the tile.
    update();
}

void NotchMiniAnimView::updateTicking() {
    if (isVisible() && !reduced) ticks.start();
    else ticks.stop();
}

double NotchMiniAnimView::currentPhase() const {
    // The still frame is a fixed time put through the same phase calculation, so paint() needs no
    // separate path for it.
    return NotchMiniAnim::phase(loop, reduced ? NotchMiniAnim::stillTime(loop) : now());
}

void NotchMiniAnimView::paint(QPainter* painter) {
    using Kind = NotchMiniShape::Kind;
    using Ink = NotchMiniShape::Ink;
    const QRectF tile(0, 0, NotchMiniAnim::tileWidth, NotchMiniAnim::tileHeight);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(tile, 8, 8);
    // Keeps shapes that reach past the tile inside its rounded corners.
    painter->setClipPath(clip);
    painter->fillRect(tile, QGuiApplication::palette().base());

    const QColor green = QColor::fromRgbF(0.2f, 0.78f, 0.35f);
    const auto inkColor = [&](Ink ink) {
        switch (ink) {
        case Ink::coverGrey: return grey(0.08);
        case Ink::islandGrey: return grey(0.06);
        case Ink::orange: return eyeColor;
        case Ink::white: return QColor(Qt::white);
        case Ink::green: return green;
        }
        // Each listed ink returns above, so this serves only a value outside the enumerators.
        return QColor(Qt::white);
    };
    // Later shapes cover earlier ones, so the order of the frame matters.
    for (const NotchMiniShape& shape : NotchMiniAnim::frame(loop, currentPhase())) {
        const QColor color = withOpacity(inkColor(shape.ink), shape.opacity);
        const QRectF bounds(shape.x, shape.y, shape.width, shape.height);
        // Pen and brush are set afresh for each shape, because the ring, pointer and glyph cases
        // change them and the next shape would inherit that.
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        switch (shape.kind) {
        case Kind::cover:
        case Kind::eye:
        case Kind::contentLine: painter->drawRect(bounds); break;
        case Kind::island: painter->drawRoundedRect(bounds, shape.cornerRadius, shape.cornerRadius); break;
        case Kind::light: painter->drawEllipse(bounds); break;
        case Kind::ring:
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(color, 1));
            painter->drawEllipse(bounds);
            break;
        case Kind::pointer: {
            const QPointF tip(shape.x, shape.y);
            // The pointer has a fixed size and takes just its tip from the shape. A tip at (10,
            // 10) gives the corners (10, 18), (12.5, 16) and (15.5, 16).
            const std::array<QPointF, 4> outline{tip, tip + QPointF(0, 8), tip + QPointF(2.5, 6), tip + QPointF(5.5, 6)};
            painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.4f), 0.5));
            painter->drawPolygon(outline.data(), static_cast<int>(outline.size()));
            break;
        }
        case Kind::glyph: {
            QFont font = painter->font();
            // Pixel sizes are whole numbers, so a size of 9.7 becomes 9.
            font.setPixelSize(static_cast<int>(shape.fontSize));
            font.setBold(shape.bold);
            painter->setFont(font);
            painter->setPen(color);
            // For a glyph, x and y are the centre and not the top left corner: (50, 30) gives a
            // box from (30, 10) to (70, 50), with the text centred in it.
            const QRectF box(shape.x - 20, shape.y - 20, 40, 40);
            painter->drawText(box, Qt::AlignCenter, QString::fromStdString(shape.text));
            break;
        }
        }
    }
    painter->setClipping(false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(withOpacity(QGuiApplication::palette().placeholderText().color(), 0.15), 0.5));
    // Drawn last so that no shape covers it. The inset of 0.25 is half the pen's width, so the
    // stroke lies from 0 to 0.5 inside the tile's edge.
    painter->drawRoundedRect(tile.adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
}

} // namespace torvel
