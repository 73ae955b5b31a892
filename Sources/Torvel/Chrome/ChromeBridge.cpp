/*
 * Answers the QML views by converting their Qt values to the plain types of the theme, text and
 * style rules, asking the rule, and converting the result back. Colours pass through qColor and
 * themeColor, words through qText, motion names through curveNamed, and shapes are built as
 * painter paths that svgPath writes out. The object holds no data of its own; its one link to
 * changing state is the language signal forwarded in the constructor. Unknown colour tokens, font
 * roles and curve names get a fallback instead of an error.
 */
#include "Torvel/Chrome/ChromeBridge.h"

#include "Torvel/Card/Glyphs/NotchPanelShape.h"
#include "Torvel/Card/Glyphs/SourceIcons.h"
#include "Torvel/Card/TorvelFontBook.h"
#include "Torvel/Chrome/DismissButton.h"
#include "Torvel/Chrome/GlassSwitchStyle.h"
#include "Torvel/Chrome/JustDoneBlock.h"
#include "Torvel/Chrome/KeyLamp.h"
#include "Torvel/Chrome/LimitNoticeBox.h"
#include "Torvel/Chrome/LimitNoticePlan.h"
#include "Torvel/Chrome/MachinedKeyStyle.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipOverlay.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "Torvel/Platform/SceneGraphChoice.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/Theme/ThemeFontRole.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace torvel {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Matching is exact and case-sensitive. The empty result lets each caller choose its own fallback:
// no control points, 0 ms, or a progress of 1.
std::optional<NotchCurve> curveNamed(const QString& name) {
    static const std::pair<const char*, NotchCurve> names[] = {
        {"open", NotchAnimation::open},
        {"close", NotchAnimation::close},
        {"pop", NotchAnimation::pop},
        {"micro", NotchAnimation::micro},
        {"crossfade", NotchAnimation::crossfade},
        {"pillWidthRelax", NotchAnimation::pillWidthRelax},
        {"listRevealIn", NotchAnimation::listRevealIn},
        {"listRevealOut", NotchAnimation::listRevealOut},
        {"justDoneMove", NotchAnimation::justDoneMove},
        {"needsYouMove", NotchAnimation::needsYouMove},
        {"gentleFade", NotchAnimation::gentleFade},
    };
    for (const auto& [curveName, curve] : names) {
        if (name == QLatin1String(curveName)) return curve;
    }
    return std::nullopt;
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    // The radius is held between 0 and half the shorter side: a 40 by 20 box asked for radius 15
    // gets 10, and a negative radius, as innerBorderPath passes when the line is wider than the
    // corner, gives square corners.
    const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
    path.addRoundedRect(rect, r, r);
    return path;
}

// Writes the path's elements as absolute M, L and C commands. Qt stores a cubic as one
// CurveToElement followed by two CurveToDataElements, so the three points are read together. No
// closing Z is written: a fill closes each subpath by itself, while a stroke would draw just the
// segments present.
QString svgPath(const QPainterPath& path) {
    QString data;
    // QString::number ignores the user's locale, so the decimal sign is a point, as path data
    // requires.
    const auto number = [](double value) { return QString::number(value, 'f', 3); };
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            data += QLatin1String("M") + number(element.x) + QLatin1Char(' ') + number(element.y) + QLatin1Char(' ');
            break;
        case QPainterPath::LineToElement:
            data += QLatin1String("L") + number(element.x) + QLatin1Char(' ') + number(element.y) + QLatin1Char(' ');
            break;
        case QPainterPath::CurveToElement: {
            if (index + 2 >= path.elementCount()) return data;
            const QPainterPath::Element second = path.elementAt(index + 1);
            const QPainterPath::Element end = path.elementAt(index + 2);
            data += QLatin1String("C") + number(element.x) + QLatin1Char(' ') + number(element.y) + QLatin1Char(' ') +
                    number(second.x) + QLatin1Char(' ') + number(second.y) + QLatin1Char(' ') + number(end.x) +
                    QLatin1Char(' ') + number(end.y) + QLatin1Char(' ');
            // Skips the two data points just used; the loop's own increment then lands on the next
            // command.
            index += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    return data.trimmed();
}

} // namespace

ChromeBridge::ChromeBridge(QObject* parent) : QObject(parent) {
    // Signal to signal is enough, because `language` reads the shared L10n afresh and nothing here
    // has to be updated first.
    connect(&L10n::shared(), &L10n::languageChanged, this, &ChromeBridge::languageChanged);
}

QString ChromeBridge::language() const { return qText(L10n::shared().currentEffectiveLanguage()); }

bool ChromeBridge::shaderEffectsDraw() const { return SceneGraphChoice::shaderEffectsDraw(); }

QColor ChromeBridge::qColor(const ThemeColor& color) {
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

ThemeColor ChromeBridge::themeColor(const QColor& color) {
    // Converts a colour held as HSV, HSL or CMYK once, before its four parts are read.
    const QColor rgb = color.toRgb();
    return ThemeColor(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

QFont ChromeBridge::panelFont(double size, QFont::Weight weight) { return TorvelFontBook::font(size, weight); }

QColor ChromeBridge::color(const QString& token) const {
    const std::string name = token.toStdString();
    for (const ThemeRole& role : TorvelTheme::allRoles()) {
        if (role.name == name) return qColor(role.color);
    }
    return QColor(Qt::transparent);
}

QColor ChromeBridge::tabKeyFill(const QColor& hue) const { return qColor(TorvelTheme::tabKeyFill(themeColor(hue))); }
QColor ChromeBridge::tabKeyEdgeTop(const QColor& hue) const { return qColor(TorvelTheme::tabKeyEdgeTop(themeColor(hue))); }
QColor ChromeBridge::tabKeyEdgeFoot(const QColor& hue) const {
    return qColor(TorvelTheme::tabKeyEdgeFoot(themeColor(hue)));
}

QFont ChromeBridge::roleFont(const QString& role) const {
    // An unknown role falls back to body here and in roleTracking alike, so the font and its
    // spacing belong to the same role. Change both fallbacks together.
    const ThemeFontRole named = TorvelFontBook::roleNamed(role).value_or(ThemeFontRole::body);
    QFont font = TorvelFontBook::font(named);
    // The spacing is absolute because roleTracking has already multiplied by the size; as
    // percentage spacing the number would be read as a scale.
    font.setLetterSpacing(QFont::AbsoluteSpacing, roleTracking(role));
    return font;
}

QFont ChromeBridge::appFont(double size, const QString& weight) const { return panelFont(size, TorvelFontBook::weightNamed(weight)); }

QFont ChromeBridge::monospacedFont(double size, const QString& weight) const {
    return TorvelFontBook::monospacedFont(size, TorvelFontBook::weightNamed(weight));
}

double ChromeBridge::roleTracking(const QString& role) const {
    const ThemeFontRole named = TorvelFontBook::roleNamed(role).value_or(ThemeFontRole::body);
    // Tracking is kept in ems, a share of the font size: 0.02 em at size 10 would give 0.2 points.
    return ThemeFontRoles::trackingEm(named) * ThemeFontRoles::size(named);
}

QString ChromeBridge::text(const QString& key, const QString& language) const {
    return qText(L10n::text(key.toStdString(), language.toStdString()));
}

QPointF ChromeBridge::bubbleCenter(const QRectF& anchor, const QSizeF& bubble, const QSizeF& container) const {
    return PanelTooltipOverlay::bubbleCenter(anchor, bubble, container);
}

double ChromeBridge::bubbleOpacity(const QSizeF& measured) const { return PanelTooltipOverlay::bubbleOpacity(measured); }

QString ChromeBridge::limitNoticeTitle(int count, const QString& language) const {
    LimitNoticePlan plan;
    plan.count = count;
    return qText(plan.title(textLookupIn(language.toStdString())));
}

QString ChromeBridge::limitNoticeSpoken(int count, bool hasSentence, const QString& sentence,
                                        const QString& language) const {
    LimitNoticePlan plan;
    plan.count = count;
    // When the flag is false, `sentence` is ignored and the plan keeps its default, so the caller
    // may pass anything there.
    if (hasSentence) plan.sentence = sentence.toStdString();
    return qText(plan.spokenStatement(textLookupIn(language.toStdString())));
}

QColor ChromeBridge::limitNoticeFill(bool isFiltering) const { return qColor(LimitNoticeBox::fill(isFiltering)); }
QColor ChromeBridge::limitNoticeBorder(bool isFiltering) const { return qColor(LimitNoticeBox::border(isFiltering)); }
double ChromeBridge::limitNoticeCloseOpacity(bool hovering) const { return LimitNoticeBox::closeOpacity(hovering); }

QString ChromeBridge::justDoneHeader(const QString& title, const QString& language) const {
    return qText(JustDoneBlock::headerTitle(title.toStdString(), language.toStdString()));
}

bool ChromeBridge::justDoneDividerAbove(int rowIndex) const {
    // The sign test has to come first: cast to size_t, -1 would turn into the largest index.
    return rowIndex >= 0 && JustDoneBlock::dividerAbove(static_cast<std::size_t>(rowIndex));
}

QColor ChromeBridge::machinedKeyInk(bool primary, bool hovering) const {
    MachinedKeyStyle style;
    style.primary = primary;
    return qColor(style.verbInk(hovering));
}

QColor ChromeBridge::machinedKeyBorder(bool hovering) const { return qColor(MachinedKeyStyle::border(hovering)); }
double ChromeBridge::machinedKeyOpacity(bool pressed) const { return MachinedKeyStyle::opacity(pressed); }
QColor ChromeBridge::keyLampGlow(const QColor& lamp) const {
    const auto glow = KeyLamp::lit(themeColor(lamp)).glow();
    // A lamp without a glow yields a transparent colour, so a view can bind to the result without
    // testing for its absence.
    return glow ? qColor(*glow) : QColor(Qt::transparent);
}

QColor ChromeBridge::glassSwitchUnlitHue() const { return qColor(GlassSwitchStyle::unlitHue()); }
bool ChromeBridge::glassSwitchAnimates(bool reduceMotion) const {
    // Only whether an animation exists crosses over, not its curve or length.
    return GlassSwitchStyle::animation(reduceMotion).has_value();
}

QString ChromeBridge::dismissPresentation(bool isHovering, bool reservesSlot) const {
    // The switch has no default, so a compiler can warn when a new presentation is left out; the
    // return after it covers a value outside the enum.
    switch (DismissButton::presentation(isHovering, reservesSlot)) {
    case DismissButton::Presentation::button: return QStringLiteral("button");
    case DismissButton::Presentation::emptySlot: return QStringLiteral("emptySlot");
    case DismissButton::Presentation::nothing: return QStringLiteral("nothing");
    }
    return QStringLiteral("nothing");
}

QColor ChromeBridge::dismissCrossColor(bool pointerInSeat) const {
    return qColor(DismissButton::crossColor(pointerInSeat));
}

QString ChromeBridge::dismissLabel(const QString& zone, const QString& language) const {
    // Any zone other than "justDone", a misspelt one included, is taken as needsYou.
    const auto named = zone == QLatin1String("justDone") ? DismissButton::Zone::justDone : DismissButton::Zone::needsYou;
    return qText(DismissButton::accessibilityLabel(named, textLookupIn(language.toStdString())));
}

QVariantList ChromeBridge::curveBezier(const QString& name) const {
    const auto curve = curveNamed(name);
    if (!curve || curve->kind == NotchCurve::Kind::spring) return {};
    const CubicBezierCurve& shape = curve->curve;
    // Qt's list ends each segment with its end point, so the two control points are followed by
    // (1, 1); the start at (0, 0) is implied.
    return {shape.x1, shape.y1, shape.x2, shape.y2, 1.0, 1.0};
}

int ChromeBridge::curveDurationMs(const QString& name) const {
    const auto curve = curveNamed(name);
    if (!curve) return 0;
    const double total = curve->totalDuration();
    // A total that is not finite cannot be rounded to an int and becomes 0, the same as an unknown
    // name. Rounding turns 0.35 s into 350 and keeps a product just under a whole number from
    // losing a millisecond.
    return std::isfinite(total) ? static_cast<int>(std::lround(total * 1000)) : 0;
}

double ChromeBridge::curveProgress(const QString& name, double elapsedSeconds) const {
    const auto curve = curveNamed(name);
    // An unknown curve reports the end of the run, which agrees with its duration of 0: the view
    // stands at its final state at once.
    return curve ? curve->progress(elapsedSeconds) : 1.0;
}

QString ChromeBridge::lipPath(double width, double height, double radius) const {
    const QRectF rect(0, 0, width, height);
    // Both rectangles have the same size and radius. Under the straight top edge the band left
    // over runs from y 0 to 2; it thins out around the corners and ends where the straight sides
    // of the two outlines coincide.
    return svgPath(roundedRect(rect, radius).subtracted(roundedRect(rect.translated(0, 2), radius)));
}

QString ChromeBridge::roundedRectPath(double width, double height, double radiusX, double radiusY) const {
    QPainterPath path;
    // Each radius is limited by its own side, so a 100 by 20 box asked for 15 and 15 gets corners
    // 15 wide and 10 high, where roundedRect would cut both to 10. Width and height must not be
    // negative, since std::clamp needs its lower bound no greater than its upper one.
    path.addRoundedRect(QRectF(0, 0, width, height), std::clamp(radiusX, 0.0, width / 2),
                        std::clamp(radiusY, 0.0, height / 2));
    return svgPath(path);
}

QString ChromeBridge::innerBorderPath(double width, double height, double radius, double lineWidth) const {
    const QRectF rect(0, 0, width, height);
    // The border lies wholly inside the box. The inner radius shrinks by the line width, which
    // keeps the band even around the corners: a 100 by 40 box with radius 10 and a line of 2 gets
    // a 96 by 36 hole of radius 8.
    const QRectF inner = rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    // A line of half the shorter side or more leaves no hole, so the border becomes the whole
    // filled shape.
    if (inner.isEmpty()) return svgPath(roundedRect(rect, radius));
    return svgPath(roundedRect(rect, radius).subtracted(roundedRect(inner, radius - lineWidth)));
}

QString ChromeBridge::meterProviderIcon(const QString& provider) const {
    // Any string other than "codex" gets the icon of the other family.
    const MeterProvider family = provider == QLatin1String("codex") ? MeterProvider::codex : MeterProvider::claude;
    const QImage icon = SourceIcons::cliIcon(iconSource(family), 64);
    // The image is encoded in memory and returned as a data URL, so a view can use it as a source
    // without a file or an image provider. Each call encodes it again.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString ChromeBridge::openSheetPath(double width, double height, double notchHeight) const {
    return svgPath(NotchPanelShape::openSheet(notchHeight).path(QRectF(0, 0, width, height)));
}

QColor ChromeBridge::openSheetColor(double y, double height) const {
    // The position as a share of the height, held to 0 to 1, becomes the alpha of the bottom
    // colour laid over the top one: y 50 in a sheet of 200 gives 0.25. A height of 0 or less
    // counts as the very top.
    const double at = height > 0 ? std::clamp(y / height, 0.0, 1.0) : 0;
    return qColor(TorvelTheme::panelBottom.withAlpha(at).composited(TorvelTheme::panelTop));
}

QString ChromeBridge::closedIslandPath(double width, double height, double notchHeight) const {
    return svgPath(NotchPanelShape::closedIsland(notchHeight).path(QRectF(0, 0, width, height)));
}

QString ChromeBridge::ellipseInClosedIslandPath(double x, double y, double width, double height, double islandWidth,
                                                double islandHeight) const {
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(x, y, width, height));
    // `islandHeight` serves as both the notch height and the box height, so this is the outline
    // closedIslandPath gives when those two are equal.
    const QPainterPath outline = NotchPanelShape::closedIsland(islandHeight).path(QRectF(0, 0, islandWidth, islandHeight));
    // The cut is made in the island's coordinates, where both paths lie, and only then moved back.
    // For a box at (12, 8), a point of the light at (12, 20) comes out at (0, 12).
    return svgPath(ellipse.intersected(outline).translated(-x, -y));
}

} // namespace torvel
