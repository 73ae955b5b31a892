#pragma once

#include "TorvelCore/Card/CardChip.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <vector>

// The read-only chips beside a card's identity line, in their order; an absent element takes no
// space. Time comes in as an argument: the clock chip refreshes when the card is redrawn.
namespace torvel::CardMetaRun {

struct Inputs {
    bool isCompletion = false;
    bool drawsStateWord = true;
    // A design preview's mark seated in the meta run; the live panel shows the shipped mark only
    // on a parked card without its state word.
    bool previewMarkInMeta = false;
    bool hasPreviewMark = false;
};

std::vector<CardChip> chips(const SessionSnapshot& session, const Inputs& inputs, TimePoint now,
                            const PanelStrings& strings);

// The time chip alone: how long the card has been in its present state.
CardChip clockChip(const SessionSnapshot& session, bool isCompletion, TimePoint now, const PanelStrings& strings);

// The model chip of a terminal session; none for Cowork or without a model.
std::optional<CardChip> terminalModelChip(const SessionSnapshot& session, const PanelStrings& strings);

} // namespace torvel::CardMetaRun
