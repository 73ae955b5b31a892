/*
 * Builds the chips beside a card's identity line from one session snapshot. chips() tests each
 * chip's condition in turn and appends it, so the order of the pushes is the order on the card.
 * The small helpers fill in shared styling, while clockChip and terminalModelChip also work alone.
 * Nothing is kept between calls: the time and the localised wording come in as arguments.
 */
#include "TorvelCore/Card/CardMetaRun.h"

#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCore/Organization/Presentation/CardClockLabels.h"
#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::CardMetaRun {

namespace {

CardChip chip(CardChip::Kind kind, std::string text, ThemeColor color) {
    CardChip out;
    out.kind = kind;
    out.text = std::move(text);
    out.color = color;
    return out;
}

// The short name is preferred and the raw model string is the fallback, so a model without a short
// form still gets its chip.
std::optional<std::string> modelName(const SessionSnapshot& session) {
    if (!session.model) return std::nullopt;
    return session.shortModelName().value_or(*session.model);
}

// Model names are upper-cased the same way whatever the user's language.
CardChip modelChip(CardChip::Kind kind, const std::string& name, ThemeColor color, std::string spoken) {
    // Upper-casing touches the visible text alone; callers look up the tier colour and build the
    // spoken label from the name as it came.
    CardChip out = chip(kind, Text::uppercased(name), color);
    out.spokenLabel = std::move(spoken);
    out.semibold = true;
    out.fillOpacity = 0;
    return out;
}

// True for a Cowork session that its audit does not drive. Its clock counts from the session's
// start, where other sessions count from plateArrivalReference.
bool coworkUptime(const SessionSnapshot& session) { return session.source == "cowork" && !session.coworkAuditDriven; }

} // namespace

CardChip clockChip(const SessionSnapshot& session, bool isCompletion, TimePoint now, const PanelStrings& strings) {
    // One anchor feeds the label, the age tooltip and the spoken text, so they describe the same
    // span.
    const TimePoint anchor = coworkUptime(session) ? session.startTime : plateArrivalReference(session);
    CardChip out;
    out.kind = CardChip::Kind::clock;
    out.text = elapsedLabel(anchor, now);
    // The uptime tooltip quotes out.text, so the text must be set before this line.
    out.tooltip = coworkUptime(session) ? strings.coworkUptimeTooltip(out.text)
                                        : sessionAgeTooltip(session, now, strings, anchor);
    out.spokenLabel = timeInBucketLabel(session, now, strings, anchor);
    out.tabular = true;
    out.fillOpacity = 0;
    const bool failure = session.holdsUnseenFailure();
    // A failure colours the clock only while the card is asking; otherwise the secondary text
    // colour wins. An asking card with a failure takes alert on a completion card and alertOnPlate
    // on others.
    if (!CardRules::asking(session)) {
        out.color = TorvelTheme::textSecondary;
    } else if (failure) {
        out.color = isCompletion ? TorvelTheme::alert : TorvelTheme::alertOnPlate;
    } else {
        out.color = TorvelTheme::needsYou;
    }
    return out;
}

std::optional<CardChip> terminalModelChip(const SessionSnapshot& session, const PanelStrings& strings) {
    const std::optional<std::string> name = modelName(session);
    if (session.source == "cowork" || !name) return std::nullopt;
    // A Claude session takes its tier's colour, or the source brand colour when the name maps to
    // no tier. Other sources share one fixed colour and differ by the brand glyph.
    if (session.source == "claude") {
        CardChip out = modelChip(CardChip::Kind::terminalModel, *name,
                                 TorvelTheme::modelTier(*name).value_or(TorvelTheme::sourceBrand),
                                 strings.modelSpoken(*name));
        out.glyph = CardChip::Glyph::sunburst;
        return out;
    }
    CardChip out =
        modelChip(CardChip::Kind::terminalModel, *name, ThemeColor(1, 1, 1, 0.7), strings.modelSpoken(*name));
    out.glyph = CardChip::Glyph::sourceBrand;
    return out;
}

std::vector<CardChip> chips(const SessionSnapshot& session, const Inputs& inputs, TimePoint now,
                            const PanelStrings& strings) {
    std::vector<CardChip> out;
    const bool cowork = session.source == "cowork";
    const bool needsInput = session.status == AgentActivity::needsInput;

    // Once a preview mark exists, previewMarkInMeta alone decides: a parked session without its
    // state word shows no mark here if hasPreviewMark is true and previewMarkInMeta is false.
    const bool mark = inputs.hasPreviewMark ? inputs.previewMarkInMeta : session.parked && !inputs.drawsStateWord;
    if (mark) out.push_back(chip(CardChip::Kind::priorityMark, "", TorvelTheme::parked));

    if (cowork && !session.coworkAuditDriven) {
        CardChip active = chip(CardChip::Kind::coworkActive, strings.coworkActiveChipLabel(), TorvelTheme::textSecondary);
        active.spokenLabel = strings.coworkActiveSpoken();
        out.push_back(std::move(active));
    }
    // This excludes the active chip above, since the two test coworkAuditDriven in opposite
    // senses. Without a model name an empty placeholder chip is pushed instead.
    if (session.coworkAuditDriven) {
        if (const std::optional<std::string> name = modelName(session)) {
            CardChip model = modelChip(CardChip::Kind::coworkModel, *name,
                                       TorvelTheme::modelTier(*name).value_or(TorvelTheme::sourceBrand),
                                       strings.coworkModelSpoken(*name));
            model.glyph = CardChip::Glyph::sunburst;
            out.push_back(std::move(model));
        } else {
            out.push_back(chip(CardChip::Kind::coworkModelPlaceholder, "", ThemeColor()));
        }
    }
    // The terminal model gives way under the same two conditions that make a card asking: needed
    // input or a rung reminder.
    if (!cowork && !needsInput && !session.reminderHasRung()) {
        if (auto model = terminalModelChip(session, strings)) out.push_back(std::move(*model));
    }
    // The ask chip needs an audit-driven session, a completion card and needed input. The question
    // header wins over the tool name when both are set, and this test guarantees that the else
    // branch has a tool name to read.
    if (session.coworkAuditDriven && inputs.isCompletion && needsInput &&
        (session.coworkQuestionHeader || session.coworkPendingToolName)) {
        const ThemeColor ink = session.holdsUnseenFailure() ? TorvelTheme::alert : TorvelTheme::needsYou;
        CardChip ask;
        if (session.coworkQuestionHeader) {
            ask = chip(CardChip::Kind::coworkAsk, *session.coworkQuestionHeader, ink);
            ask.glyph = CardChip::Glyph::questionMark;
            ask.spokenLabel = strings.coworkQuestionSpoken(*session.coworkQuestionHeader);
        } else {
            ask = chip(CardChip::Kind::coworkAsk, *session.coworkPendingToolName, ink);
            ask.spokenLabel = strings.coworkToolSpoken(*session.coworkPendingToolName);
            ask.truncatesInMiddle = true;
        }
        out.push_back(std::move(ask));
    }
    if (const auto host = session.remoteDisplayName()) {
        out.push_back(chip(CardChip::Kind::remoteHost, "@" + *host, TorvelTheme::remoteHost));
    }
    if (session.interrupted) out.push_back(chip(CardChip::Kind::interrupted, "INT", TorvelTheme::needsYou));
    // An unset isYoloMode counts as off.
    if (session.isYoloMode.value_or(false)) out.push_back(chip(CardChip::Kind::yolo, "YOLO", TorvelTheme::alert));
    if (!session.claudeAgentListOnly) out.push_back(clockChip(session, inputs.isCompletion, now, strings));
    // Pushed without a condition, so the run is never empty and always ends with this badge.
    out.push_back(chip(CardChip::Kind::terminalBadge, "", TorvelTheme::remoteTerminal));
    return out;
}

} // namespace torvel::CardMetaRun
