/*
 * Turns the core's usage displays into nested QVariantMaps that QML can read by key.
 * `presentation` builds its rows through `account`, `account` builds its two windows through
 * `window`, and `window` builds one ring map for each palette. Colours, widths and time lines come
 * from the core's rules, and the opacities are multiplied in here. Nothing is cached, so each call
 * produces a complete snapshot, and the keys are the contract with the views: renaming one here
 * leaves its reader with undefined.
 */
#include "Torvel/UsagePanel/UsagePanelValues.h"

#include "TorvelCore/UsagePanel/UsageDetailsDrawerRules.h"
#include "TorvelCore/UsagePanel/UsageNumberPlacement.h"
#include "TorvelCore/UsagePanel/UsageRingPalette.h"

#include <QColor>
#include <QStringList>
#include <QVariantList>

namespace torvel::UsagePanelValues {

namespace {

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

QString qText(const std::string& text) { return QString::fromStdString(text); }

// A missing text becomes a null QString, which QML sees as an empty string, so views cannot tell
// missing from empty.
QString qText(const std::optional<std::string>& text) { return text ? QString::fromStdString(*text) : QString(); }

// A missing number becomes an invalid QVariant, which QML reads as undefined; this keeps "no
// reading" apart from a real 0.
QVariant optionalNumber(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

QColor faded(const ThemeColor& color, double opacity) { return qColor(color.withAlpha(color.alpha * opacity)); }

// Arc and number get their palette opacity multiplied in here, while the track and glow colours
// are used as the palette returns them; the glow rule takes staleness itself. Whether the number
// fits inside depends on the measured text, hence the measurer.
QVariantMap ring(UsageRingPalette palette, const UsageWindowDisplay& value, bool stale, const TextMeasurer& measurer) {
    return {
        {"arc", faded(UsageRingPalettes::arc(palette, value), UsageRingPalettes::arcOpacity(palette, stale))},
        {"track", qColor(UsageRingPalettes::track(palette, value))},
        {"glow", qColor(UsageRingPalettes::glow(palette, value, stale))},
        {"number", faded(UsageRingPalettes::number(palette), UsageRingPalettes::numberOpacity(palette, value, stale))},
        {"numberInside", UsageNumberPlacement::isInside(value, palette, measurer)},
    };
}

} // namespace

QVariantMap window(const AccountMeterDisplay& display, const UsageWindowDisplay& value, const PanelStrings& strings,
                   const TextMeasurer& measurer) {
    using namespace UsageDetailsDrawerRules;
    // The header's bar takes the panel palette's arc colour, so it matches the panel ring before
    // opacity is applied. The drawer's fill has its own ink from `fillInk`.
    const ThemeColor barTint = UsageRingPalettes::arc(UsageRingPalette::panel, value);
    // The ink can be absent; the map then carries an invalid value under "fillInk", which a view
    // must test before painting.
    const std::optional<ThemeColor> fill = fillInk(display, value);
    // "fill" and "hasFill" answer different questions: no reading gives undefined and false, a
    // reading of 0 gives 0 and false, and 0.25 gives 0.25 and true. For "barFill", an opaque tint
    // ends at alpha 0.9 when fresh and 0.8 when stale.
    return {
        {"kind", QString::fromLatin1(rawValue(value.kind).data())},
        {"fullName", qText(value.fullName)},
        {"isAvailable", value.isAvailable()},
        {"boundedText", qText(value.boundedText())},
        {"percentageText", qText(value.percentageText)},
        // The footer row's reading and block.
        {"compactText", qText(value.compactText)},
        {"panelLabel", qText(value.panelLabel)},
        {"settingsLabel", qText(value.settingsLabel)},
        {"framesRemaining", value.framesRemaining},
        {"otherFigureText", qText(value.otherFigureText)},
        {"fill", optionalNumber(value.fill)},
        {"hasFill", value.fill && *value.fill > 0},
        {"hotTrack", value.hotTrack},
        {"isHot", value.isHot},
        {"resetLabel", qText(value.resetLabel)},
        {"help", qText(value.help)},
        {"spoken", qText(value.spoken)},
        // The drawer.
        {"figureInk", qColor(figureInk(display, value))},
        {"trackInk", qColor(trackInk(value))},
        {"fillInk", fill ? QVariant(qColor(*fill)) : QVariant()},
        {"timeLine", qText(timeLine(display, value, strings))},
        {"wordKey", qText(wordKey(value))},
        // The header's bar: the panel's tint, its track, and the fill by staleness.
        {"barTrack", qColor(UsageRingPalettes::track(UsageRingPalette::panel, value))},
        {"barFill", faded(barTint, display.isStale ? 0.8 : 0.9)},
        {"ring",
         QVariantMap{{"panel", ring(UsageRingPalette::panel, value, display.isStale, measurer)},
                     {"settingsDark", ring(UsageRingPalette::settingsDark, value, display.isStale, measurer)},
                     {"settingsLight", ring(UsageRingPalette::settingsLight, value, display.isStale, measurer)}}},
    };
}

// The id comes in separately from the display and is what ties a map back to its account. Both
// windows are built from the same display, so they share its staleness.
QVariantMap account(const std::string& id, const AccountMeterDisplay& display, const PanelStrings& strings,
                    const TextMeasurer& measurer) {
    QVariantList heights;
    // Heights, count and chart width all derive from the same buckets, so they have to be computed
    // from one display together.
    for (const double height : UsageDetailsDrawerRules::barHeights(display.activityBuckets)) heights.push_back(height);
    return {
        {"id", qText(id)},
        {"label", qText(display.label)},
        {"tierText", qText(display.tierText)},
        {"provider", display.provider == MeterProvider::codex ? QStringLiteral("codex") : QStringLiteral("claude")},
        {"isStale", display.isStale},
        {"isWithheld", display.isWithheld},
        {"isAwaiting", display.isAwaiting},
        {"rowSpoken", qText(display.rowSpoken)},
        {"staleAgeText", qText(display.staleAgeText)},
        {"signInText", qText(display.signInText)},
        {"checksOffText", qText(display.checksOffText)},
        {"visibleAgeText", qText(display.visibleAgeText)},
        {"nameWraps", display.nameWraps},
        {"showsActivity", display.showsActivity},
        {"activitySpoken", qText(display.activitySpoken)},
        {"activityHeights", heights},
        {"activityCount", static_cast<int>(display.activityBuckets.size())},
        {"chartWidth", UsageDetailsDrawerRules::chartWidth(display.activityBuckets.size())},
        {"five", window(display, display.fiveHourWindow, strings, measurer)},
        {"week", window(display, display.weekWindow, strings, measurer)},
    };
}

QVariantMap presentation(const UsagePanelPresentation& value, const PanelStrings& strings,
                         const TextMeasurer& measurer) {
    // One lambda serves the main account, the list and the drawer's host, so all three have the
    // same keys and a view can draw any of them alike. It captures by reference and is used only
    // within this call.
    const auto row = [&](const UsagePanelPresentation::Row& each) { return account(each.id, each.display, strings, measurer); };
    QVariantList rows;
    for (const UsagePanelPresentation::Row& entry : value.accounts) rows.push_back(row(entry));
    QStringList logins;
    for (const std::string& line : value.loginLines) logins.push_back(qText(line));
    // These are ids alone, not account maps; a view has to match them against the "id" of a row.
    QStringList keeping;
    for (const std::string& id : value.detailsCandidateIDs()) keeping.push_back(qText(id));
    // "main" and "detailsHost" are optional: without one the value is invalid, so QML reads
    // undefined instead of an empty map.
    return {
        {"showsPicker", value.showsPicker},
        {"main", value.main ? QVariant(row(*value.main)) : QVariant()},
        {"rows", rows},
        {"orphanLine", qText(value.orphanLine)},
        {"loginLines", logins},
        {"detailsHost", value.detailsHost ? QVariant(row(*value.detailsHost)) : QVariant()},
        {"hasContent", value.hasFooterContent()},
        {"detailsCandidateIDs", keeping},
    };
}

} // namespace torvel::UsagePanelValues
