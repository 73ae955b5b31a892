#include "Torvel/Store/Cards/CardSets.h"

#include "Torvel/Store/Cards/CardSetsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Liveness/ArchivedRows.h"
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"

namespace torvel {

namespace {

// Whether a finished card waits for the user's look: never while it works, needs the user or is
// sealed, and a Cowork task not driven by its audit log rests dormant instead.
bool restsPending(const SessionSnapshot& session, bool sealed) {
    if (sealed || !session.isAtRest()) return false;
    return std::string_view(session.source) != "cowork" || session.coworkAuditDriven;
}

// Brings what was last announced in line with a walk of the ids that pass, in id order, in
// place and in the same walk: a refresh that changes nothing writes and allocates nothing.
class AnnouncedIds {
public:
    explicit AnnouncedIds(std::vector<std::string>& announced) : announced(announced) {}

    void pass(const std::string& id) {
        if (seen == announced.size()) {
            announced.push_back(id);
            differs = true;
        } else if (announced[seen] != id) {
            announced[seen] = id;
            differs = true;
        }
        ++seen;
    }
    // Whether the walk changed the ids; ends the walk.
    bool changed() {
        if (seen != announced.size()) {
            announced.resize(seen);
            differs = true;
        }
        return differs;
    }

private:
    std::vector<std::string>& announced;
    std::size_t seen = 0;
    bool differs = false;
};

} // namespace

std::set<std::string> CardSets::hiddenSessionIds() const { return host.hiddenSessionIds(); }

std::set<std::string> CardSets::pinnedSessionIds() const {
    const std::vector<std::string> pinnedKeys = organization.pinnedSessionKeys();
    // The hidden-card rule asks on every refresh; with nothing pinned no pin key is computed.
    if (pinnedKeys.empty()) return {};
    const std::set<std::string> keys(pinnedKeys.begin(), pinnedKeys.end());
    std::set<std::string> pinned;
    for (const auto& [id, key] : organization.pinKeys(host.cards().sessionMap())) {
        if (keys.contains(key)) pinned.insert(pinned.end(), id);
    }
    return pinned;
}

bool CardSets::isPresentedDone(const SessionSnapshot& session) const {
    return PanelPresentation::manualDoneStands(session) || organization.doneSeal(session);
}

std::set<std::string> CardSets::sealedSessionIds() const {
    std::set<std::string> sealed;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        if (isPresentedDone(session)) sealed.insert(sealed.end(), id);
    }
    return sealed;
}

std::set<std::string> CardSets::pendingSessionIds(const std::set<std::string>& sealed) const {
    std::set<std::string> pending;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        if (restsPending(session, sealed.contains(id))) pending.insert(pending.end(), id);
    }
    return pending;
}

// A card that needs input and one whose reminder rang rank alike: the panel's order decides.
std::optional<std::string> CardSets::nextNeedsYouSessionId() const {
    const std::set<std::string> hidden = hiddenSessionIds();
    const StoreCards::Sessions& sessions = host.cards().sessionMap();
    for (const std::string& id : organization.pinnedCardIds(sessions, hidden)) {
        if (hidden.contains(id)) continue;
        auto card = sessions.find(id);
        if (card == sessions.end()) continue;
        if (card->second.status == AgentActivity::needsInput || card->second.reminderHasRung()) return id;
    }
    return std::nullopt;
}

void CardSets::announceCardIdSets() {
    AnnouncedIds pinnedIds(announcedPinnedSessionIds);
    for (const std::string& id : pinnedSessionIds()) pinnedIds.pass(id);
    // The rest are rules of the card alone: only the cards that moved are asked again.
    const StoreCards& cards = host.cards();
    const StoreCards::Sessions& sessions = cards.sessionMap();
    const CardRevisions* revisions = &cards.cardRevisions();
    const bool sealedChanged = announcedSealed.follow(revisions, sessions,
                                                      [this](const SessionSnapshot& session) { return isPresentedDone(session); });
    const bool pendingChanged =
        announcedPending.follow(revisions, sessions, [this](const SessionSnapshot& session) {
            return restsPending(session, isPresentedDone(session));
        });
    announcedArchivedRows.follow(revisions, sessions, ArchivedRows::isListed);
    if (pinnedIds.changed()) host.pinnedSessionIdsChanged();
    if (sealedChanged) host.sealedSessionIdsChanged();
    if (pendingChanged) host.pendingSessionIdsChanged();
    if (const int archived = static_cast<int>(announcedArchivedRows.ids().size()); archived != announcedArchivedRowCount) {
        announcedArchivedRowCount = archived;
        host.archivedRowCountChanged();
    }
}

} // namespace torvel
