#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// What the chrome's views ask of the C++ rules: colours, fonts, words and geometry. The views hold
// layout, bindings and animation only; every choice that has a name is answered here. One per engine,
// made by the engine for `Torvel.Chrome`'s views. Main thread only.
class ChromeBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The language the chrome's words are drawn in; every word below takes it, so a change of
    // "appLanguage" re-words every view at once.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // Whether Qt Quick's shader effects draw: not on the software scene graph, where the chrome's
    // shadows are drawn from prepared pictures and the live blurs and colour effects are left out.
    Q_PROPERTY(bool shaderEffectsDraw READ shaderEffectsDraw CONSTANT)

public:
    explicit ChromeBridge(QObject* parent = nullptr);

    // The panel's colours and fonts as Qt values, for the bridges of the chrome's other modules.
    static QColor qColor(const ThemeColor& color);
    static ThemeColor themeColor(const QColor& color);
    static QFont panelFont(double size, QFont::Weight weight);

    // Theme: a token by its palette name; a transparent colour for a name the palette lacks.
    Q_INVOKABLE QColor color(const QString& token) const;

    // The icon of a meter's agent family ("claude" or "codex") as inline image data.
    Q_INVOKABLE QString meterProviderIcon(const QString& provider) const;
    Q_INVOKABLE QColor tabKeyFill(const QColor& hue) const;
    Q_INVOKABLE QColor tabKeyEdgeTop(const QColor& hue) const;
    Q_INVOKABLE QColor tabKeyEdgeFoot(const QColor& hue) const;

    // The app font of a text role ("chip", "caption", "plateHeader"...), sized in points of the panel,
    // with the role's letter spacing.
    Q_INVOKABLE QFont roleFont(const QString& role) const;
    // The app font at a size and weight ("regular", "medium", "semibold", "bold", "light").
    Q_INVOKABLE QFont appFont(double size, const QString& weight) const;
    // The app's monospaced family at a size, fractional sizes kept, and weight.
    Q_INVOKABLE QFont monospacedFont(double size, const QString& weight) const;
    // Letter spacing of a role in points.
    Q_INVOKABLE double roleTracking(const QString& role) const;

    QString language() const;
    bool shaderEffectsDraw() const;
    // A key's text in a language.
    Q_INVOKABLE QString text(const QString& key, const QString& language) const;

    // Tooltips.
    Q_INVOKABLE QPointF bubbleCenter(const QRectF& anchor, const QSizeF& bubble, const QSizeF& container) const;
    Q_INVOKABLE double bubbleOpacity(const QSizeF& measured) const;

    // Limit notice; `sentence` counts only when `hasSentence`.
    Q_INVOKABLE QString limitNoticeTitle(int count, const QString& language) const;
    Q_INVOKABLE QString limitNoticeSpoken(int count, bool hasSentence, const QString& sentence,
                                          const QString& language) const;
    Q_INVOKABLE QColor limitNoticeFill(bool isFiltering) const;
    Q_INVOKABLE QColor limitNoticeBorder(bool isFiltering) const;
    Q_INVOKABLE double limitNoticeCloseOpacity(bool hovering) const;

    // Just-done block.
    Q_INVOKABLE QString justDoneHeader(const QString& title, const QString& language) const;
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
    Q_INVOKABLE QString dismissLabel(const QString& zone, const QString& language) const;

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
    // The island's outline in a w × h box (its top edge reaching `topExtension` beyond the sides).
    // The open panel's sheet, `width` by `height`.
    Q_INVOKABLE QString openSheetPath(double width, double height, double notchHeight) const;
    // The sheet's gradient, from the panel's top colour to its bottom one, at `y` in a sheet
    // `height` tall: what must blend into the sheet is painted in it.
    Q_INVOKABLE QColor openSheetColor(double y, double height) const;
    // The closed island, `width` by `height`, under a notch `notchHeight` tall.
    Q_INVOKABLE QString closedIslandPath(double width, double height, double notchHeight) const;
    // An ellipse filling a w × h box that stands at (x, y) in the closed island's outline of
    // `islandWidth` by `islandHeight`, cut to that outline, in the box's own coordinates: a light
    // under the island's mascot keeps inside its rounded corner.
    Q_INVOKABLE QString ellipseInClosedIslandPath(double x, double y, double width, double height, double islandWidth,
                                                  double islandHeight) const;

Q_SIGNALS:
    void languageChanged();
};

} // namespace torvel
