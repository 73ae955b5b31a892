/*
 * Turns a card's subagent ledger into texts and lists of maps for the views. Each call to
 * setProgress rebuilds all of them from the same counts and entries and then signals once, so the
 * views keep no state of the ledger.
 */
#include "Torvel/List/Progress/SubagentProgressModel.h"

#include "Torvel/L10n/L10n.h"
#include "TorvelCore/List/SubagentProgressWording.h"
#include "TorvelCore/Status/Progress/ProgressLineLayout.h"
#include "TorvelCore/Status/Progress/SubagentProgress.h"

namespace torvel {

namespace {

constexpr double stripWidth = 108;
constexpr int stripChildren = 8;

QString qText(const std::string& text) { return QString::fromStdString(text); }

// No outcome becomes an empty string, which the strip's maps use for a tile that stands for more
// than one outcome.
QString outcomeName(std::optional<ProgressOutcome> outcome) {
    return outcome ? QString::fromLatin1(rawValue(*outcome).data(), static_cast<qsizetype>(rawValue(*outcome).size())) : QString();
}

} // namespace

SubagentProgressModel::SubagentProgressModel(QObject* parent) : QObject(parent) {}

SubagentProgressModel::~SubagentProgressModel() = default;

void SubagentProgressModel::setProgress(const SubagentProgress& progress, std::int64_t backgroundCount, bool plate) {
    const std::string language = L10n::shared().currentEffectiveLanguage();
    // The language is read once and captured by value, so all texts made in this call are in one
    // language.
    const ProgressKeyText text = [language](std::string_view key) { return L10n::text(key, language); };
    const ProgressCounts& counts = progress.counts();
    // A key without an entry in the ledger still gets its help, just without a type label.
    auto help = [&](const ProgressChildKey& key, ProgressOutcome outcome) {
        const std::optional<ProgressEntry> entry = progress.entry(key);
        return qText(SubagentProgressText::childHelp(entry ? entry->typeLabel : std::nullopt, outcome, text));
    };

    summaryText = qText(plate ? SubagentProgressText::plateLabel(counts, text)
                              : SubagentProgressText::summary(counts, progress.scope(), backgroundCount, language, text));
    lines.clear();
    for (const std::string& line : SubagentProgressWords::lines(counts, backgroundCount, plate, text)) lines.append(qText(line));
    // The plate shows no cog however many tasks run. Beside the creature one task is enough: a
    // count of 0 gives false, 1 gives true.
    cog = !plate && backgroundCount >= 1;
    // Made even when cog is false, because the grid's cog cells below take their help from it.
    cogText = qText(SubagentProgressText::quantity("background", backgroundCount, text));

    grid.clear();
    for (const auto& row : ProgressLineLayout::gridRows(progress.entries(), backgroundCount, plate,
                                                        ProgressLineLayout::gridMaxChildren, ProgressLineLayout::gridColumns)) {
        QVariantList cells;
        for (const ProgressGridCell& cell : row) {
            if (cell.kind == ProgressGridCell::Kind::cog) {
                cells.append(QVariantMap{{"kind", "cog"}, {"outcome", QString()}, {"help", cogText}});
            } else {
                cells.append(QVariantMap{{"kind", "child"}, {"outcome", outcomeName(cell.outcome)}, {"help", help(cell.key, cell.outcome)}});
            }
        }
        grid.append(QVariant(cells));
    }

    glyphs.clear();
    std::vector<ProgressGlyph> derived;
    if (counts.total() >= 1) {
        // On the plate one overflow tile carries the stopped count, in place of tiles for single
        // children. Elsewhere the layout chooses the tiles that fit the strip's width and its
        // limit of eight children. A ledger with a total of 0 leaves the strip empty.
        if (plate) derived.push_back({ProgressGlyph::Kind::overflow, {}, ProgressOutcome::stopped, counts.stopped});
        else derived = ProgressLineLayout::derive(progress.entries(), counts, stripWidth, stripChildren);
    }
    for (const ProgressGlyph& glyph : derived) {
        const bool child = glyph.kind == ProgressGlyph::Kind::child;
        glyphs.append(QVariantMap{
            {"kind", child ? "child" : "overflow"},
            {"outcome", outcomeName(glyph.outcome)},
            {"count", static_cast<qlonglong>(glyph.count)},
            {"help", child ? help(glyph.key, *glyph.outcome)
                           : qText(SubagentProgressText::overflowHelp(glyph.outcome, glyph.count, plate, counts, text))}});
    }
    // Sent after the last field is written: a view that reads several properties in answer finds
    // them all from this call.
    Q_EMIT changed();
}

} // namespace torvel
