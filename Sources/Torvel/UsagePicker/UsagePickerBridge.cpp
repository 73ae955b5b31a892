/*
 * Answers the views' questions by turning Qt values into the core rules' types, calling the rule
 * and turning its result back. Names for lines and palettes arrive as strings and fall back to a
 * default when unknown. Apart from relaying language changes, the object keeps no state of its
 * own, so each answer depends on the arguments, the shared language and the application font.
 */
#include "Torvel/UsagePicker/UsagePickerBridge.h"

#include "Torvel/Card/TorvelFontBook.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "TorvelCore/UsagePicker/UsageAccountBlock.h"
#include "TorvelCore/UsagePicker/UsagePickerDial.h"
#include "TorvelCore/UsagePicker/UsagePickerFace.h"
#include "TorvelCore/UsagePicker/UsagePlanBadge.h"
#include "TorvelCore/UsagePicker/UsageWindowReadingStyle.h"

#include <QGuiApplication>

namespace torvel {

namespace {

using UsageWindowReadingStyle::Line;

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// An unrecognised name is treated as the caption, so a misspelt line in a view shows caption
// styling and raises no error.
Line lineNamed(const QString& name) {
    if (name == QLatin1String("figure")) return Line::figure;
    if (name == QLatin1String("reset")) return Line::reset;
    return Line::caption;
}

// As with lines, an unknown name falls back, here to the panel palette.
UsageRingPalette paletteNamed(const QString& name) {
    if (name == QLatin1String("settingsDark")) return UsageRingPalette::settingsDark;
    if (name == QLatin1String("settingsLight")) return UsageRingPalette::settingsLight;
    return UsageRingPalette::panel;
}

// The block's words need only whether the window has a figure, its two summaries and its name.
UsageWindowDisplay blockWindow(const QVariantMap& window) {
    UsageWindowDisplay display;
    // Zero only marks that a figure exists and is not the window's percentage. Leaving the field
    // unset is what tells the spoken texts that there is no figure.
    if (window.value(QStringLiteral("isAvailable")).toBool()) display.rawPercentage = 0;
    display.compactText = window.value(QStringLiteral("compactText")).toString().toStdString();
    display.resetLabel = window.value(QStringLiteral("resetLabel")).toString().toStdString();
    display.fullName = window.value(QStringLiteral("fullName")).toString().toStdString();
    return display;
}

} // namespace

UsagePickerBridge::UsagePickerBridge(QObject* parent) : QObject(parent) {
    // Signal is joined to signal, so bindings on the language property are evaluated again and the
    // spoken labels that take it as an argument follow.
    connect(&L10n::shared(), &L10n::languageChanged, this, &UsagePickerBridge::languageChanged);
}

QString UsagePickerBridge::language() const { return QString::fromStdString(L10n::shared().currentEffectiveLanguage()); }

QString UsagePickerBridge::blockIdentifier(const QString& accountID, const QString& kind) const {
    const std::optional<UsageWindowKind> named = fromRaw<UsageWindowKind>(kind.toStdString());
    // An unknown kind gives an empty identifier, not one with a made-up ending.
    return named ? QString::fromStdString(UsageAccountBlock::identifier(accountID.toStdString(), *named)) : QString();
}

QString UsagePickerBridge::blockLabel(const QVariantMap& window, const QString& language) const {
    // The strings are built for the language passed in, not the shared one, so the text always
    // matches the argument the view's binding depends on.
    return QString::fromStdString(
        UsageAccountBlock::spokenLabel(blockWindow(window), L10nPanelStrings(language.toStdString())));
}

QString UsagePickerBridge::blockValue(const QVariantMap& window, bool open, const QString& language) const {
    return QString::fromStdString(
        UsageAccountBlock::spokenValue(blockWindow(window), open, L10nPanelStrings(language.toStdString())));
}

QString UsagePickerBridge::dialPath(double width, double height) const {
    return QString::fromStdString(UsagePickerDial::path({0, 0, width, height}).svg());
}

QVariantMap UsagePickerBridge::faceMetrics(bool compact) const {
    const UsagePickerFace::Metrics metrics = UsagePickerFace::metrics(compact);
    return {{"dialSide", metrics.dialSide},
            {"height", metrics.height},
            {"radius", metrics.cornerRadius},
            {"lineWidth", metrics.dialLineWidth}};
}

QColor UsagePickerBridge::faceFill(bool pressed, bool hovered) const {
    const std::optional<ThemeColor> fill = UsagePickerFace::fill(pressed, hovered);
    // No fill from the rules becomes full transparency, so the view can bind the colour without
    // testing for a missing value.
    return fill ? qColor(*fill) : QColor(Qt::transparent);
}

QFont UsagePickerBridge::readingFont(const QString& line, const QString& palette) const {
    // Contrast, stale and hot are passed as false because the font is taken for the plain state. A
    // rule that made the size depend on them would have no effect here.
    const UsageWindowReadingStyle::LineStyle style =
        UsageWindowReadingStyle::style(lineNamed(line), paletteNamed(palette), false, false, false);
    // Figures with monospaced digits are always set in the shipped monospaced face.
    if (style.monospacedDigits) return TorvelFontBook::monospacedFont(style.size, QFont::Normal);
    if (style.appFont) return TorvelFontBook::font(style.size, QFont::Normal);
    QFont system = QGuiApplication::font();
    // Pixel sizes are whole numbers and the cast drops the fraction, so 10.5 would become 10. The
    // two app faces above receive the size uncut.
    system.setPixelSize(static_cast<int>(style.size));
    return system;
}

QColor UsagePickerBridge::readingColor(const QString& line, const QString& palette) const {
    // The colour is also that of the plain state. Stale, hot and contrast reach the view through
    // readingOpacity alone, so both calls must name the same line and palette.
    return qColor(UsageWindowReadingStyle::style(lineNamed(line), paletteNamed(palette), false, false, false).colour);
}

double UsagePickerBridge::readingOpacity(const QString& line, const QString& palette, bool increasedContrast,
                                         bool stale, bool hot) const {
    return UsageWindowReadingStyle::style(lineNamed(line), paletteNamed(palette), increasedContrast, stale, hot).opacity;
}

QString UsagePickerBridge::settingsPalette(const QColor& windowColor) const {
    // Exactly one half counts as light. A grey of 127 out of 255 is about 0.498 and picks the dark
    // palette, while 128 is about 0.502 and picks the light one.
    return windowColor.toHsl().lightnessF() < 0.5 ? QStringLiteral("settingsDark") : QStringLiteral("settingsLight");
}

QString UsagePickerBridge::planBadgeText(const QString& plan) const {
    return QString::fromStdString(UsagePlanBadge::text(plan.toStdString()));
}

QFont UsagePickerBridge::planBadgeFont() const {
    QFont font = TorvelFontBook::font(8.5, QFont::DemiBold);
    // Absolute spacing is a fixed distance in pixels and does not follow the font size, so
    // changing 8.5 alone leaves the gaps as they are.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.68);
    return font;
}

} // namespace torvel
