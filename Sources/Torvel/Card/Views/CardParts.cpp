/*
 * Answers the card views' lookups by turning string names into theme colours, fonts, localized
 * words and per-frame motion values. The object keeps no state of its own: each call reads the
 * shared theme, font book, string table or motion preference afresh, so a view sees a changed
 * value only when it calls again. Theme colours leave as QColor and sparks as TickSpark, so the
 * views never handle the core types.
 */
#include "Torvel/Card/Views/CardParts.h"

#include "Torvel/Card/JumpAnimationHelper.h"
#include "Torvel/Card/PriorityMarkPreview.h"
#include "Torvel/Card/Glyphs/TickBurst.h"
#include "Torvel/Card/TorvelFontBook.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/MotionPreference.h"
#include "TorvelCore/Theme/ThemeFontRole.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QGuiApplication>

#include <cmath>
#include <optional>

namespace torvel {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// Starts from a copy of the shipped preview and replaces its motion only for the two known names.
// Any other name, the empty one included, keeps the shipped motion, and t is then ignored.
PriorityMarkPreview framed(const QString& motion, double t) {
    PriorityMarkPreview preview = PriorityMarkStyle::shipped;
    if (motion == QLatin1String("settle")) preview.motion = PriorityMarkMotion{PriorityMarkMotion::Kind::settle, t};
    if (motion == QLatin1String("breath")) preview.motion = PriorityMarkMotion{PriorityMarkMotion::Kind::breath, t};
    return preview;
}

} // namespace

CardParts::CardParts(QObject* parent) : QObject(parent) {}

QColor CardParts::token(const QString& name) const {
    // Converted once, before a linear scan that stops at the first role of that name.
    const std::string wanted = name.toStdString();
    for (const ThemeRole& role : TorvelTheme::allRoles()) {
        if (role.name == wanted) return qColor(role.color);
    }
    return QColor(Qt::transparent);
}

// A role the font book does not know falls back to body, here and in the two methods below, so an
// unknown name still gets a font and a tracking that belong together.
QFont CardParts::roleFont(const QString& role) const { return TorvelFontBook::font(TorvelFontBook::roleNamed(role).value_or(ThemeFontRole::body)); }

QFont CardParts::trackedRoleFont(const QString& role, double tracking) const {
    QFont font = TorvelFontBook::font(TorvelFontBook::roleNamed(role).value_or(ThemeFontRole::body));
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

double CardParts::roleTracking(const QString& role) const {
    const ThemeFontRole named = TorvelFontBook::roleNamed(role).value_or(ThemeFontRole::body);
    // Tracking is kept in ems, so it grows with the role's size: 20 points at 0.02 em gives 0.4.
    return ThemeFontRoles::size(named) * ThemeFontRoles::trackingEm(named);
}

QFont CardParts::sizedFont(double size, const QString& weight) const { return TorvelFontBook::font(size, TorvelFontBook::weightNamed(weight)); }

QFont CardParts::systemFont(double size, const QString& weight) const {
    QFont font = QGuiApplication::font();
    // setPixelSize takes whole pixels, and lround takes halves away from zero, so 12.5 becomes 13.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(TorvelFontBook::weightNamed(weight));
    return font;
}

QFont CardParts::monospacedFont(double size, const QString& weight) const {
    return TorvelFontBook::monospacedFont(static_cast<double>(std::lround(size)), TorvelFontBook::weightNamed(weight));
}

QString CardParts::text(const QString& key) const { return QString::fromStdString(L10n::shared()[key.toStdString()]); }

double CardParts::priorityMarkOpacity(const QString& motion, double t) const { return framed(motion, t).opacity(); }
double CardParts::priorityMarkScale(const QString& motion, double t) const { return framed(motion, t).scale(); }

QList<TickSpark> CardParts::sparks(double v, bool isJustDone) const {
    QList<TickSpark> out;
    for (const TickBurst::Spark& spark : TickBurst::sparks(v, isJustDone)) {
        out.append(TickSpark{spark.x, spark.y, spark.diameter, spark.opacity, qColor(spark.color)});
    }
    return out;
}

QList<int> CardParts::shakeOffsets() const {
    QList<int> offsets;
    // The preference is read on each call, so a shake asked for after the setting changes follows
    // the new value.
    for (const int offset : JumpAnimationHelper::runShake(MotionPreference::shared().reduceMotion())) offsets.append(offset);
    return offsets;
}

} // namespace torvel
