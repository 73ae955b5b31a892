#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;

namespace torvel {

// What the chrome's views ask of the C++ rules: colours, fonts, words and geometry. The views hold
// layout, bindings and animation only; every choice that has a name is answered here.
// Main thread only.
class ChromeBridge : public QObject {
    Q_OBJECT

public:
    // The name under which the views find the bridge.
    static constexpr const char* contextName = "chromeBridge";

    explicit ChromeBridge(QObject* parent = nullptr);

    // Makes the bridge known to the engine's views (owned by the engine from then on).
    static ChromeBridge* install(QQmlEngine& engine);

    // Theme: a token by its palette name; a transparent colour for a name the palette lacks.
    Q_INVOKABLE QColor color(const QString& token) const;

    // The icon of a meter's agent family ("claude" or "codex"), or an empty address while the app
    // ships no icon for it (the mark then keeps its square empty).
    Q_INVOKABLE QString meterProviderIcon(const QString& provider) const;
    Q_INVOKABLE QColor tabIdentity(const QString& tab) const;
    Q_INVOKABLE QColor tabKeyFill(const QColor& hue) const;
    Q_INVOKABLE QColor tabKeyEdgeTop(const QColor& hue) const;
    Q_INVOKABLE QColor tabKeyEdgeFoot(const QColor& hue) const;

    // The app font of a text role ("chip", "caption", "plateHeader"...), sized in points of the panel,
    // with the role's letter spacing.
    Q_INVOKABLE QFont roleFont(const QString& role) const;
    // The app font at a size and weight ("regular", "medium", "semibold", "bold", "light").
    Q_INVOKABLE QFont appFont(double size, const QString& weight) const;
    // Letter spacing of a role in points.
    Q_INVOKABLE double roleTracking(const QString& role) const;

    // A key's text in the app's language.
    Q_INVOKABLE QString text(const QString& key) const;

    // Tab bar.
    Q_INVOKABLE double rungGap(const QString& rung) const;
    Q_INVOKABLE double rungPadding(const QString& rung) const;
    Q_INVOKABLE double rungDotGap(const QString& rung) const;
    // One map per shown tab: tab, word, count, countText, selected, menuTitle, focusId, hint,
    // accessibilityValue. `membership` maps "working", "pending", "done", "priority" to id lists.
    Q_INVOKABLE QVariantList tabBarTabs(const QVariantMap& membership, const QStringList& visible,
                                        const QStringList& selection, bool invertClick,
                                        const QStringList& pinnedIds, bool hasArchiveAction) const;
    // {selection: the new tabs, changed: whether anything changed}.
    Q_INVOKABLE QVariantMap pressTab(const QStringList& selection, const QString& tab, bool commandHeld,
                                     bool invertClick) const;
    // {groupX, groupY, groupWidth, rung, doorX, doorY} for a row of the given size.
    Q_INVOKABLE QVariantMap tabRowPlacement(double width, double height, const QSizeF& comfortable,
                                            const QSizeF& tight, const QSizeF& door) const;
    Q_INVOKABLE QColor tabFaceLineColor(bool selected, bool hovered, bool pressed) const;
    Q_INVOKABLE QColor tabWashFill(bool hovered, bool pressed) const;
    Q_INVOKABLE QString tabFaceDot(int count) const;
    Q_INVOKABLE bool tabShowsDotAndCount(const QString& tab) const;
    Q_INVOKABLE QFont tabWordFont() const;
    Q_INVOKABLE QFont tabCountFont(bool selected) const;

    // Archived door and tab lines.
    Q_INVOKABLE bool doorShowsLiveSeat(int count) const;
    Q_INVOKABLE QString doorCountText(int count) const;
    // The last non-empty frame stays the popover's anchor.
    Q_INVOKABLE QRectF reducedDoorAnchor(const QRectF& current, const QRectF& next) const;
    Q_INVOKABLE QString residueWords(int groups, int cards) const;
    Q_INVOKABLE QString emptyWords(const QStringList& selection) const;

    // Tooltips.
    Q_INVOKABLE QPointF bubbleCenter(const QRectF& anchor, const QSizeF& bubble, const QSizeF& container) const;
    Q_INVOKABLE double bubbleOpacity(const QSizeF& measured) const;

    // Limit notice. `sentence` is text or undefined.
    Q_INVOKABLE QString limitNoticeTitle(int count) const;
    Q_INVOKABLE QString limitNoticeSpoken(int count, const QVariant& sentence) const;
    Q_INVOKABLE QColor limitNoticeFill(bool isFiltering) const;
    Q_INVOKABLE QColor limitNoticeBorder(bool isFiltering) const;
    Q_INVOKABLE double limitNoticeCloseOpacity(bool hovering) const;

    // Just-done block.
    Q_INVOKABLE QString justDoneHeader(const QString& title) const;
    Q_INVOKABLE bool justDoneDividerAbove(int rowIndex) const;

    // Keys and switches.
    Q_INVOKABLE QColor machinedKeyInk(bool primary, bool hovering) const;
    Q_INVOKABLE QColor machinedKeyBorder(bool hovering) const;
    Q_INVOKABLE double machinedKeyOpacity(bool pressed) const;
    Q_INVOKABLE QColor keyLampGlow(const QColor& lamp) const;
    Q_INVOKABLE QColor glassSwitchUnlitHue() const;
    Q_INVOKABLE bool glassSwitchAnimates(bool reduceMotion) const;
    // "button", "emptySlot" or "nothing".
    Q_INVOKABLE QString dismissPresentation(bool isHovering, bool reservesSlot) const;
    Q_INVOKABLE QColor dismissCrossColor(bool pointerInSeat) const;
    // zone: "needsYou" or "justDone".
    Q_INVOKABLE QString dismissLabel(const QString& zone) const;

    // Motion by the island's curve names ("micro", "open", "justDoneMove"...). For a timed curve, the
    // control points as a bezierCurve list for Easing.BezierSpline; empty for a spring, which the views
    // drive by mapping a linear 0→1 run through `curveProgress`.
    Q_INVOKABLE QVariantList curveBezier(const QString& name) const;
    // Delay plus duration, or the spring's settle time, in milliseconds.
    Q_INVOKABLE int curveDurationMs(const QString& name) const;
    Q_INVOKABLE double curveProgress(const QString& name, double elapsedSeconds) const;

    // Shapes as SVG path data in a w × h box: the key lip (the top crescent left when the rounded
    // rectangle moved 2 pt down is taken away), and a border of the given width inside a rounded
    // rectangle, to be filled (a gradient border).
    Q_INVOKABLE QString lipPath(double width, double height, double radius) const;
    // A rounded rectangle filling a w × h box, with separate horizontal and vertical corner radii.
    Q_INVOKABLE QString roundedRectPath(double width, double height, double radiusX, double radiusY) const;
    Q_INVOKABLE QString innerBorderPath(double width, double height, double radius, double lineWidth) const;
};

} // namespace torvel
