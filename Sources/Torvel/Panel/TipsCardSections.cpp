/*
 * Turns tip rows into nested maps that a view can draw without looking anything up. sections()
 * takes the sections in their fixed order, gathers each one's rows by kind, and leaves text,
 * colours and glyphs to the row helpers. Legend keys and shortcuts are collected in full first,
 * because their layout is worked out from the whole list. The map keys and the legend kind names
 * are a contract with the view, so a change to one must be made on both sides.
 */
#include "Torvel/Panel/TipsCardSections.h"

#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/LocalizedCase.h"
#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QColor>
#include <QVariantMap>

namespace torvel::TipsCardSections {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }
QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }
// QColor::name() gives "#rrggbb", so the theme colour's alpha is dropped here.
std::string hex(const ThemeColor& color) { return qColor(color).name().toStdString(); }

QVariantMap tabRow(const std::string& key, const Lookup& text) {
    const std::string name = text(key);
    // A tab without a meaning gets an empty one, and its spoken text is then the name alone, with
    // no trailing comma. A key that belongs to no tab gets the tertiary text colour as its lamp.
    const std::optional<std::string> meaningKey = TipsContent::tabMeaningKey(key);
    const std::string meaning = meaningKey ? text(*meaningKey) : std::string();
    const std::optional<PanelTab> tab = TipsContent::tabForKey(key);
    return {{"name", qText(name)},
            {"meaning", qText(meaning)},
            {"lamp", qColor(tab ? TorvelTheme::tabIdentity(*tab) : TorvelTheme::textTertiary)},
            {"spoken", qText(meaning.empty() ? name : name + ", " + meaning)}};
}

QVariantMap sentenceRow(const std::string& key, const Lookup& text) {
    const std::string sentence = sentenceText(key, text);
    const TipsContent::Glyph glyph = TipsContent::sentenceGlyph(key);
    QString spoken;
    // Joined from the segments rather than taken from the inked text, which is given colours meant
    // for display.
    for (const TipsContent::InkSegment& segment : TipsContent::inkSegments(sentence)) spoken += qText(segment.text);
    return {{"text", qText(TipsContent::inked(sentence, hex(TorvelTheme::textSecondary), hex(TorvelTheme::textPrimary)))},
            {"spoken", spoken},
            {"symbol", qText(std::string(glyph.symbol))},
            {"points", glyph.points},
            {"semibold", glyph.semibold}};
}

QString legendKind(TipsContent::LegendGlyph::Kind kind) {
    using Kind = TipsContent::LegendGlyph::Kind;
    // There is no default case, so the compiler can warn when a new kind is left out; the return
    // after the switch answers for a value outside the enumerators.
    switch (kind) {
    case Kind::none: return QStringLiteral("none");
    case Kind::tickRest: return QStringLiteral("tickRest");
    case Kind::tickDone: return QStringLiteral("tickDone");
    case Kind::symbol: return QStringLiteral("symbol");
    case Kind::priorityMark: return QStringLiteral("priorityMark");
    case Kind::folder: return QStringLiteral("folder");
    }
    return QStringLiteral("none");
}

QVariantList legendItems(const std::vector<std::string>& keys, const Lookup& text) {
    QVariantList items;
    for (const std::string& key : keys) {
        // The glyph depends on the key alone; only the label goes through the lookup.
        const TipsContent::LegendGlyph glyph = TipsContent::legendGlyph(key);
        items.push_back(QVariantMap{{"label", qText(text(key))},
                                    {"kind", legendKind(glyph.kind)},
                                    {"symbol", qText(std::string(glyph.symbol))},
                                    {"points", glyph.points},
                                    {"bold", glyph.bold}});
    }
    return items;
}

QVariantList shortcutItems(const std::vector<TipsContent::Shortcut>& shortcuts) {
    QVariantList items;
    for (const TipsContent::Shortcut& shortcut : shortcuts) {
        // Both texts are ready to show, unlike the legend's keys, so no lookup is needed.
        items.push_back(QVariantMap{{"combo", qText(shortcut.combo)}, {"label", qText(shortcut.label)}});
    }
    return items;
}

} // namespace

std::vector<TipsContent::Shortcut> liveShortcuts() {
    const L10n& l10n = L10n::shared();
    // Key names and labels both follow the language in effect now. The result is a snapshot, so it
    // has to be fetched again after a change of language, binding or switch.
    const KeyNames& names = KeyNames::of(l10n.currentEffectiveLanguage());
    std::vector<TipsContent::Shortcut> shortcuts;
    for (ShortcutAction action : ShortcutActions::allCases) {
        if (!ShortcutActions::isEnabledByItsOwnSwitch(action)) continue;
        shortcuts.push_back({ShortcutActions::binding(action).displayString(names), l10n[ShortcutActions::labelKey(action)]});
    }
    return shortcuts;
}

std::string sentenceText(std::string_view key, const Lookup& text) {
    // The two tab names are looked up under their own keys, so the sentence follows when either
    // text changes.
    if (key == "tips_tabs_archive") return PanelFormat::format(text(key), {text("chip_pending"), text("chip_done")});
    if (key == "focus_switch_tip") return TipsContent::focusEmphasis(text("focus_switch"), text(key));
    return text(key);
}

QVariantList sections(const std::vector<TipsContent::Row>& rows, const Lookup& text, std::string_view language) {
    QVariantList sections;
    for (TipsContent::Section section : TipsContent::allSections) {
        QVariantList tabs, sentences;
        std::vector<std::string> legend;
        std::vector<TipsContent::Shortcut> shortcuts;
        // Each section scans all the rows, so rows of one section need not be adjacent; those of
        // one kind are gathered in their order in `rows`.
        for (const TipsContent::Row& row : rows) {
            if (row.section != section) continue;
            switch (row.kind) {
            case TipsContent::Row::Kind::tab: tabs.push_back(tabRow(row.key, text)); break;
            case TipsContent::Row::Kind::sentence: sentences.push_back(sentenceRow(row.key, text)); break;
            case TipsContent::Row::Kind::legend: legend.push_back(row.key); break;
            case TipsContent::Row::Kind::shortcut: shortcuts.push_back(row.shortcut); break;
            }
        }
        // A section without rows gives no map, so the view never gets a header with nothing under
        // it.
        if (tabs.isEmpty() && sentences.isEmpty() && legend.empty() && shortcuts.empty()) continue;
        // The header is kept as written for speech, since some screen readers spell out capitals.
        // Upper-casing needs the language because the rules differ: in Turkish, i becomes İ.
        const std::string header = text(TipsContent::headerKey(section));
        // Both layouts are worked out even for empty lists; "present" tells the view whether there
        // is anything to draw, so it need not test each column.
        const TipsContent::LegendLayout legendLayout = TipsContent::legendLayout(legend);
        const TipsContent::ShortcutColumns columns = TipsContent::shortcutColumns(shortcuts);
        sections.push_back(QVariantMap{
            {"header", qText(LocalizedCase::uppercased(header, language))},
            {"spokenHeader", qText(header)},
            {"tabs", tabs},
            {"sentences", sentences},
            {"legend", QVariantMap{{"ticks", legendItems(legendLayout.ticks, text)},
                                   {"left", legendItems(legendLayout.left, text)},
                                   {"right", legendItems(legendLayout.right, text)},
                                   {"present", !legend.empty()}}},
            {"shortcuts", QVariantMap{{"left", shortcutItems(columns.left)},
                                      {"right", shortcutItems(columns.right)},
                                      {"present", !shortcuts.empty()}}},
        });
    }
    return sections;
}

} // namespace torvel::TipsCardSections
