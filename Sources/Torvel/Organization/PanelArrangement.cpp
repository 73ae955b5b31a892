/*
 * Keeps the user's arrangement of the panel: pins, group order, card order and card homes, copied
 * from the defaults by reload(), plus the inventory and the groups held although empty.
 * panelGroups() joins these with the cards into the groups to draw, using per-card keys remembered
 * by revision and pane. A move or release compares the document before and after, offers an undo
 * receipt, reloads the copies and then settles which group is held, in that order. undoArrange()
 * restores a receipt's fields while they still apply, and organizationChanged tells listeners to
 * look again.
 */
#include "Torvel/Organization/PanelArrangement.h"

#include "TorvelCore/Organization/Order/CardConversationIdentity.h"
#include "TorvelCore/Organization/Drops/CardMoveSeat.h"
#include "TorvelCore/Organization/Drops/ConversationMove.h"
#include "TorvelCore/Organization/Order/PanelCardHomeStore.h"
#include "TorvelCore/Organization/Order/PanelCardOrderStore.h"
#include "TorvelCore/Organization/Drops/PanelConversationMove.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrderStore.h"
#include "TorvelCore/Organization/Grouping/PanelGroupSeat.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Organization/Grouping/SessionPinKey.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <variant>

namespace torvel {
namespace {

// The keys under which the organisation is stored; a write by anyone else reloads the copies.
constexpr std::string_view organizationKeys[] = {PanelOrganizationStore::documentKey, PanelPinsStore::workspacesKey,
                                                 PanelPinsStore::sessionsKey, "panelGroupOrder", "panelCardOrder",
                                                 "panelCardHomes"};

// Such a card cannot be moved, released or undone, and is passed over when the cards drawn in a
// target group are counted.
bool asksForTheUser(const SessionSnapshot& session) {
    return session.status == AgentActivity::needsInput || session.reminderHasRung();
}

// Points into the map, so the map must outlive the result; null when the key is absent. Callers
// keep host.paneNames() in a local for this.
const std::string* entry(const std::map<std::string, std::string>& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

std::optional<std::string> optionalText(const std::string* text) {
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The entry at `id` of a table walked in id order, and whether it was made now: `at` moves past it,
// and the entries the walk stepped over are gone.
template <typename Value>
std::pair<Value&, bool> entryInWalk(std::map<std::string, Value>& table,
                                    typename std::map<std::string, Value>::iterator& at, const std::string& id) {
    while (at != table.end() && at->first < id) at = table.erase(at);
    // With a table of a, c, d and a walk over a, b, d: a is found, b is made in front of c, and c
    // is erased on the way to d. The ids must come in ascending order, or entries still wanted
    // would be erased.
    const bool made = at == table.end() || at->first != id;
    if (made) at = table.emplace_hint(at, id, Value{});
    return {(at++)->second, made};
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// The copies are filled before the first observer exists. Each observer holds a QPointer, so a
// write that arrives after the arrangement is gone finds null and does nothing.
PanelArrangement::PanelArrangement(Host hostValue, QObject* parent) : QObject(parent), host(std::move(hostValue)) {
    reload();
    std::shared_ptr<UserDefaults> defaults = host.defaults();
    QPointer<PanelArrangement> self(this);
    for (std::string_view key : organizationKeys) {
        // Queued: an action's own save must not reload the copies before it offered its undo.
        observations.push_back(defaults->observe(std::string(key), [self](const auto&) {
            if (!self) return;
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self) self->reload();
                },
                Qt::QueuedConnection);
        }));
    }
}

PanelArrangement::~PanelArrangement() = default;

void PanelArrangement::reload() {
    const std::shared_ptr<UserDefaults> defaults = host.defaults();
    pinsValue = PanelPins{PanelPinsStore::list(PanelPinsStore::workspacesKey, *defaults),
                          PanelPinsStore::list(PanelPinsStore::sessionsKey, *defaults)};
    groupOrderValue = PanelGroupOrderStore::load(*defaults);
    cardOrderValue = PanelCardOrderStore::load(*defaults);
    cardHomesValue = PanelCardHomeStore::load(*defaults);
    // Raised even when the values read are the same as before; the signal follows once all copies
    // are in place.
    ++revisionValue;
    Q_EMIT organizationChanged();
}

// An equal inventory changes nothing and sends no signal. Otherwise held groups that are no longer
// available are dropped: A and B held with B and C available leaves B. set_intersection needs both
// sides sorted alike, so availableGroups must keep that order.
void PanelArrangement::setInventory(PanelOrganizationInventory inventory) {
    if (inventory == inventoryValue) return;
    inventoryValue = std::move(inventory);
    if (!heldGroupsValue.empty()) {
        std::set<std::string> kept;
        std::set_intersection(heldGroupsValue.begin(), heldGroupsValue.end(), inventoryValue.availableGroups.begin(),
                              inventoryValue.availableGroups.end(), std::inserter(kept, kept.end()));
        heldGroupsValue = std::move(kept);
    }
    Q_EMIT organizationChanged();
}

// Where the card belongs without a home of its own in the arrangement: its workspace label, else
// its automatic home, else the header of its source's family. A label that strips to nothing
// counts as absent; an unknown card has no group.
std::optional<std::string> PanelArrangement::naturalGroupLabel(const std::string& sessionId) const {
    const Sessions& sessions = host.sessions();
    auto found = sessions.find(sessionId);
    if (found == sessions.end()) return std::nullopt;
    const std::map<std::string, std::string> workspaces = host.workspaceLabels();
    if (const std::string* workspace = entry(workspaces, sessionId)) {
        std::string stripped = strippedWorkspaceLabel(*workspace);
        if (!stripped.empty()) return stripped;
    }
    if (const std::string* home = entry(inventory().automaticHomes, sessionId)) return *home;
    return PanelFamily::header(PanelFamily::canonicalSource(found->second.source));
}

std::optional<std::string> PanelArrangement::pinKey(const std::string& sessionId) const {
    const Sessions& sessions = host.sessions();
    auto found = sessions.find(sessionId);
    if (found == sessions.end()) return std::nullopt;
    return pinKey(sessionId, found->second);
}

// Uses the memo that panelGroups() fills. A card without a revision misses it, as an empty
// optional equals no stored number; its key is then worked out but not remembered here.
std::string PanelArrangement::pinKey(const std::string& sessionId, const SessionSnapshot& session) const {
    const std::map<std::string, std::string> panes = host.paneNames();
    const std::string* pane = entry(panes, sessionId);
    // The last grouping's key holds while the card's revision and pane stand.
    if (const auto known = keysMemo.find(sessionId); known != keysMemo.end() &&
                                                     host.cardRevision(sessionId) == known->second.revision &&
                                                     known->second.pane == optionalText(pane)) {
        return known->second.pinKey;
    }
    return cardPinKey(sessionId, session, pane ? std::optional<std::string_view>(*pane) : std::nullopt);
}

std::map<std::string, std::string> PanelArrangement::panelPinKeys() const {
    const std::map<std::string, std::string> panes = host.paneNames();
    std::map<std::string, std::string> keys;
    for (const auto& [id, session] : host.sessions()) {
        const std::string* pane = entry(panes, id);
        keys.emplace_hint(keys.end(), id,
                          cardPinKey(id, session, pane ? std::optional<std::string_view>(*pane) : std::nullopt));
    }
    return keys;
}

std::optional<std::string> PanelArrangement::conversationKey(const std::string& sessionId) const {
    const Sessions& sessions = host.sessions();
    auto found = sessions.find(sessionId);
    if (found == sessions.end()) return std::nullopt;
    return panelConversationIdentity(sessionId, found->second).storageKey();
}

// Groups the given cards in one walk. The cards and the key tables are stepped through side by
// side in ascending id order, which brings the tables up to date without a search for each card.
// Although const, it rewrites the memo tables when given the store's own cards.
PanelGroups PanelArrangement::panelGroups(const Sessions& sessions, const std::set<std::string>& hidden) const {
    const std::map<std::string, std::string> panes = host.paneNames();
    const auto leftOut = [&hidden](const std::string& id, const SessionSnapshot& session) {
        // An archived card still shows while it needs input; a hidden one is left out even then.
        return (session.archived && session.status != AgentActivity::needsInput) || hidden.contains(id);
    };
    // Most turns leave no card out: the cards are then read where they stand, as a copy of every
    // card on every rebuild would cost more than the grouping itself.
    const bool allShown = std::none_of(sessions.begin(), sessions.end(),
                                       [&](const auto& card) { return leftOut(card.first, card.second); });
    // The memo holds for the store's own cards only, whose revisions it knows: their keys, and the
    // key tables the grouping reads, stand from one call to the next. Walked in id order beside the
    // cards, they change only where a card's keys did.
    const bool memoised = &sessions == &host.sessions();
    Sessions shownCopy;
    PanelIdTexts freshPinKeys;
    PanelIdTexts freshConversationKeys;
    PanelIdTexts& pinKeys = memoised ? pinKeysMemo : freshPinKeys;
    PanelIdTexts& conversationKeys = memoised ? conversationKeysMemo : freshConversationKeys;
    auto pinAt = pinKeys.begin();
    auto conversationAt = conversationKeys.begin();
    auto memoAt = keysMemo.begin();
    for (const auto& [id, session] : sessions) {
        // A card left out is not walked, so its remembered keys are erased and have to be worked
        // out again when it comes back.
        if (leftOut(id, session)) continue;
        if (!allShown) shownCopy.emplace_hint(shownCopy.end(), id, session);
        const std::string* pane = entry(panes, id);
        CardKeys fresh;
        const CardKeys* keys = &fresh;
        if (memoised) {
            const std::optional<std::uint64_t> revision = host.cardRevision(id);
            const auto [held, made] = entryInWalk(keysMemo, memoAt, id);
            // With revision 4 and pane x remembered, revision 5, pane y or no pane each have the
            // keys worked out anew. A card without a revision goes through this on each call.
            if (made || !revision || held.revision != *revision || held.pane != optionalText(pane)) {
                held = cardKeys(id, session, pane, revision);
            }
            keys = &held;
        } else {
            fresh = cardKeys(id, session, pane, std::nullopt);
        }
        if (std::string& pinKey = entryInWalk(pinKeys, pinAt, id).first; pinKey != keys->pinKey) pinKey = keys->pinKey;
        if (std::string& conversationKey = entryInWalk(conversationKeys, conversationAt, id).first;
            conversationKey != keys->conversationKey) {
            conversationKey = keys->conversationKey;
        }
    }
    // Only the cards of this call stay remembered, so the memo never outgrows the store.
    pinKeys.erase(pinAt, pinKeys.end());
    conversationKeys.erase(conversationAt, conversationKeys.end());
    if (memoised) keysMemo.erase(memoAt, keysMemo.end());
    PanelIdTexts hostLabels;
    // The inventory's labels are taken as a whole: the host's are used only when it has none, not
    // to fill single gaps.
    if (inventoryValue.structuralLabels.empty()) hostLabels = host.workspaceLabels();
    const PanelIdTexts& workspaces = inventoryValue.structuralLabels.empty() ? hostLabels : inventoryValue.structuralLabels;
    return derivePanelGroups(allShown ? sessions : shownCopy, workspaces, pinsValue, pinKeys, host.cooling(), groupOrderValue, cardOrderValue,
                             cardHomesValue, conversationKeys, conversationKeys, inventoryValue.automaticHomes,
                             inventoryValue.availableGroups,
                             heldGroupsValue);
}

PanelArrangement::CardKeys PanelArrangement::cardKeys(const std::string& id, const SessionSnapshot& session,
                                                      const std::string* pane,
                                                      std::optional<std::uint64_t> revision) const {
    CardKeys keys;
    // A missing revision is kept as 0. While it stays missing, this does not count as a match,
    // since an empty optional is not equal to 0.
    keys.revision = revision.value_or(0);
    keys.pane = optionalText(pane);
    keys.pinKey = cardPinKey(id, session, pane ? std::optional<std::string_view>(*pane) : std::nullopt);
    keys.conversationKey = panelConversationIdentity(id, session).storageKey();
    return keys;
}

PanelGroups PanelArrangement::panelGroups(const std::set<std::string>& hidden) const {
    return panelGroups(host.sessions(), hidden);
}

// ----- Placement actions -----

void PanelArrangement::togglePinnedWorkspace(std::string label) {
    if (!host.ensureOrganization()) return;
    const std::shared_ptr<UserDefaults> defaults = host.defaults();
    PanelPinsStore::toggle(label, PanelPinsStore::workspacesKey, *defaults);
    reload();
}

void PanelArrangement::togglePinnedSession(const std::string& key) {
    const std::shared_ptr<UserDefaults> defaults = host.defaults();
    // Needs no organisation document, unlike a workspace pin. Only the pins are read back here:
    // the orders and homes stay as they are, and this call itself does not raise revisionValue.
    PanelPinsStore::toggle(key, PanelPinsStore::sessionsKey, *defaults);
    pinsValue = PanelPins{PanelPinsStore::list(PanelPinsStore::workspacesKey, *defaults),
                          PanelPinsStore::list(PanelPinsStore::sessionsKey, *defaults)};
    Q_EMIT organizationChanged();
}

std::optional<PanelArrangement::Card> PanelArrangement::card(const std::string& sessionId) const {
    const Sessions& sessions = host.sessions();
    auto found = sessions.find(sessionId);
    if (found == sessions.end()) return std::nullopt;
    // The session pointer reaches into the host's cards, so use it before anything that may change
    // them; the key and the natural group are values of their own.
    return Card{&found->second, conversationKey(sessionId).value_or(sessionId), naturalGroupLabel(sessionId)};
}

// False for an unknown card, one that asks for the user, one with an open prompt and one without a
// natural group. After a true result callers dereference card() without a further check.
bool PanelArrangement::movable(const std::string& sessionId) const {
    const std::optional<Card> found = card(sessionId);
    return found && !asksForTheUser(*found->session) && found->session->openPrompts.empty() && found->natural;
}

// A home counts only while its group is available. With home Work, available groups Docs and Mail,
// and natural group Docs, the card is in Docs; the stored home is not touched and counts again
// once Work is back.
std::string PanelArrangement::currentGroup(const Card& card, const std::map<std::string, std::string>& homes) const {
    const std::string* home = entry(homes, card.key);
    if (home && inventory().availableGroups.contains(*home)) return *home;
    return card.natural.value_or(std::string());
}

bool PanelArrangement::cardHasHome(const std::string& sessionId) const {
    const std::optional<Card> found = card(sessionId);
    if (!found) return false;
    const std::optional<std::string> home = cardHomesValue.home(found->key);
    if (!home || !inventory().availableGroups.contains(*home)) return false;
    // A home equal to the natural group puts the card where it would be anyway, so it is not
    // counted.
    return !found->natural || *home != *found->natural;
}

std::string PanelArrangement::groupTitle(const std::string& label) const {
    if (std::optional<std::string> source = PanelFamily::source(label)) return SessionSnapshot::sourceDisplayLabel(*source);
    return label;
}

std::optional<std::string> PanelArrangement::naturalGroupTitle(const std::string& sessionId) const {
    const std::optional<std::string> natural = naturalGroupLabel(sessionId);
    if (!natural) return std::nullopt;
    return groupTitle(*natural);
}

// Takes away a card's stored home, so that it falls back to its natural group. Does nothing for an
// unknown card, one that asks for the user or has an open prompt, or one without a stored home.
void PanelArrangement::releaseCardHome(std::string sessionId) {
    const std::optional<Card> found = card(sessionId);
    if (!found || asksForTheUser(*found->session) || !found->session->openPrompts.empty()) return;
    const std::optional<OrganizationEnvelope> before = host.ensureOrganization();
    if (!before) return;
    const std::string* homeGroup = entry(before->homes, found->key);
    if (!homeGroup) return;
    const std::string home = *homeGroup;
    const std::shared_ptr<UserDefaults> defaults = host.defaults();
    // The change is made on a freshly loaded document and judged by loading once more below. If a
    // failed save leaves the document as it was, `changed` is false and neither undo nor hold
    // follows.
    if (std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(*defaults)) {
        stored->homes.erase(found->key);
        PanelCardOrder order;
        order.byGroup = stored->cardOrder;
        stored->cardOrder = order.removing(found->key, home).byGroup;
        (void)PanelOrganizationStore::save(*stored, *defaults);
    }
    const std::optional<OrganizationEnvelope> after = PanelOrganizationStore::load(*defaults);
    const bool changed = after && *after != *before;
    const std::optional<std::string>& natural = found->natural;
    // With home Work available and natural group Docs, the undo leads from Docs back to Work. With
    // Work no longer available, origin is Docs too: the card was already drawn there, so no undo
    // is offered and no group is held.
    const std::string origin = inventory().availableGroups.contains(home) ? home : natural.value_or(std::string());
    if (changed && natural && origin != *natural) {
        const std::optional<ArrangeReceipt> receipt = ArrangeReceipt::capture(
            ArrangeSubject::card(found->key, sessionId), origin, *natural,
            {ArrangeField::home(found->key), ArrangeField::cardOrder(home)}, *before, *after);
        if (receipt) offerArrangeUndo(*receipt, *before, true);
    }
    reload();
    if (changed && natural) settleArrangeHold(origin, *natural);
}

void PanelArrangement::moveConversation(std::string sessionId, std::string to) {
    host.refreshProjectAffinity();
    const std::optional<Card> found = card(sessionId);
    if (!found || !found->natural) return;
    MoveActions::CardMove move;
    move.sessionId = sessionId;
    move.key = found->key;
    move.from = currentGroup(*found, cardHomesValue.byKey);
    move.to = to;
    moveCard(move, true);
}

std::vector<PanelConversationDestination> PanelArrangement::conversationMoveDestinations(std::string sessionId) {
    host.refreshProjectAffinity();
    if (!movable(sessionId)) return {};
    const std::string current = currentGroup(*card(sessionId), cardHomesValue.byKey);
    struct Seated {
        PanelGroupSeat::Key seat;
        PanelConversationDestination destination;
    };
    std::vector<Seated> seated;
    for (const std::string& label : inventory().availableGroups) {
        if (label == current) continue;
        seated.push_back({PanelGroupSeat::key(label, pinsValue, groupOrderValue), {label, groupTitle(label)}});
    }
    // Seats are compared both ways so that equal ones fall through to the id, which gives the list
    // one fixed order.
    std::stable_sort(seated.begin(), seated.end(), [](const Seated& a, const Seated& b) {
        if (a.seat < b.seat) return true;
        if (b.seat < a.seat) return false;
        return a.destination.id < b.destination.id;
    });
    std::vector<PanelConversationDestination> destinations;
    destinations.reserve(seated.size());
    for (Seated& each : seated) destinations.push_back(std::move(each.destination));
    return destinations;
}

// Moves a card to another group, or to another seat in its own. The whole new document is worked
// out first and saved; a refused request or a result equal to the old document ends without a save
// or an undo.
void PanelArrangement::moveCard(MoveActions::CardMove request, bool announce) {
    host.refreshProjectAffinity();
    if (!movable(request.sessionId)) return;
    const std::optional<OrganizationEnvelope> before = host.ensureOrganization();
    if (!before) return;
    const Card moving = *card(request.sessionId);
    const std::string current = currentGroup(moving, before->homes);
    // Turns down a request made against an older picture: a card taken from Docs that now lies in
    // Work stays there, as it does when the target group has gone. `from` equal to `to` passes, as
    // a reorder.
    if (current != request.from || !inventory().availableGroups.contains(request.to)) return;

    std::vector<std::string> drawnKeys;
    long long others = 0;
    long long pinnedCount = 0;
    // Only cards that are in the target group count. The moving card's key stays in the drawn
    // order but is left out of the counts: a (pinned), m and b drawn there with m moving give
    // three keys, others 2 and pinnedCount 1.
    for (const std::string& id : request.amongDrawn) {
        const std::optional<Card> drawn = card(id);
        if (!drawn) continue;
        if (asksForTheUser(*drawn->session) || !drawn->natural || currentGroup(*drawn, before->homes) != request.to) {
            continue;
        }
        drawnKeys.push_back(drawn->key);
        if (id == request.sessionId) continue;
        ++others;
        if (contains(pinsValue.pinnedSessions, pinKey(id).value_or(std::string()))) ++pinnedCount;
    }
    const bool movingPinned = contains(pinsValue.pinnedSessions, pinKey(request.sessionId).value_or(std::string()));

    ConversationMove move;
    move.key = moving.key;
    move.source = current;
    move.destination = request.to;
    move.automaticHome = *moving.natural;
    // Both counts describe the target group without the moving card, so the seat is a place among
    // the others.
    move.seat = CardMoveSeat::clamped(request.seat ? std::optional<long long>(*request.seat) : std::nullopt,
                                      movingPinned, pinnedCount, others);
    move.drawnKeys = std::move(drawnKeys);
    for (const auto& [id, key] : inventory().conversationKeys) move.retainedKeys.insert(key);
    move.availableGroups = inventory().availableGroups;
    move.eligible = true;
    const OrganizationEnvelope after = PanelConversationMove::apply(move, *before);
    if (after == *before) return;
    // save() gives back a value when it fails. The copies are then read again, and neither undo
    // nor hold follows.
    if (PanelOrganizationStore::save(after, *host.defaults())) {
        reload();
        return;
    }
    std::vector<ArrangeField> fields{ArrangeField::home(moving.key), ArrangeField::cardOrder(current)};
    if (current != request.to) fields.push_back(ArrangeField::cardOrder(request.to));
    const std::optional<ArrangeReceipt> receipt = ArrangeReceipt::capture(
        ArrangeSubject::card(moving.key, request.sessionId), current, request.to, fields, *before, after);
    if (receipt) offerArrangeUndo(*receipt, *before, announce);
    reload();
    settleArrangeHold(current, request.to);
}

// ----- Arrange undo -----

OrganizationEnvelope PanelArrangement::arrangeMirror() const {
    OrganizationEnvelope mirror;
    mirror.groups = groupOrderValue.labels;
    mirror.pinnedGroups = pinsValue.pinnedWorkspaces;
    mirror.cardOrder = cardOrderValue.byGroup;
    mirror.homes = cardHomesValue.byKey;
    return mirror;
}

// A group receipt needs no card and stands at once. A card must be free to move, still be the same
// conversation, and be due to land in the receipt's origin.
bool PanelArrangement::arrangeSubjectStands(const ArrangeReceipt& receipt) const {
    const ArrangeSubject& subject = receipt.subject;
    if (subject.kind == ArrangeSubject::Kind::group) return true;
    const std::optional<Card> found = card(subject.sessionId);
    if (!found || asksForTheUser(*found->session) || !found->session->openPrompts.empty()) return false;
    if (found->key != subject.key || !found->natural) return false;
    auto before = receipt.before.find(ArrangeField::home(subject.key));
    if (before == receipt.before.end()) return false;
    const auto* home = std::get_if<ArrangeValue::Home>(&before->second.value);
    if (!home) return false;
    if (receipt.destination && !inventory().availableGroups.contains(*receipt.destination)) return false;
    // The group the card would be in after the undo. With no home before, origin Docs and natural
    // group Docs, it goes back to Docs and the undo stands. Once the natural group has become
    // Mail, it would land there instead, and the undo no longer applies.
    const std::string back =
        home->group && inventory().availableGroups.contains(*home->group) ? *home->group : *found->natural;
    return receipt.origin && back == *receipt.origin;
}

bool PanelArrangement::arrangeApplies(const ArrangeReceipt& receipt) const {
    return receipt.holds(arrangeMirror()) && arrangeSubjectStands(receipt);
}

void PanelArrangement::offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before,
                                        bool announce) {
    if (host.offerArrangeUndo) host.offerArrangeUndo(receipt, before, announce);
}

// The receipt is checked against the copies but applied to the document as it is stored now.
// Nothing is reloaded or released when it no longer applies, there is no document, or save()
// returns a value, which means it failed.
void PanelArrangement::undoArrange(const ArrangeReceipt& receipt) {
    if (!arrangeApplies(receipt)) return;
    const std::shared_ptr<UserDefaults> defaults = host.defaults();
    const std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(*defaults);
    if (!stored) return;
    const std::optional<OrganizationEnvelope> restored = receipt.restoring(*stored);
    if (!restored || PanelOrganizationStore::save(*restored, *defaults)) return;
    reload();
    if (receipt.origin) releaseHeldGroup(*receipt.origin);
    if (receipt.subject.kind == ArrangeSubject::Kind::card && host.listShown() && receipt.origin &&
        receipt.destination && *receipt.origin != *receipt.destination) {
        // The undo is a move the other way, so the group the card had gone to may now be the empty
        // one.
        settleArrangeHold(*receipt.destination, *receipt.origin);
    }
}

// Call it after reload(), as it draws the groups from the copies. The landed group is released in
// any case. `left` is held only while the list is shown and no card is left in it: moving the only
// card from Docs to Work holds Docs, moving one of two does not.
void PanelArrangement::settleArrangeHold(const std::string& left, const std::string& landed) {
    releaseHeldGroup(landed);
    if (left == landed || !host.listShown()) return;
    // Hidden cards are left out here, so a group whose cards are all hidden counts as empty.
    const PanelGroups drawn = panelGroups(host.hiddenIds());
    for (const PanelGroup& group : drawn.groups) {
        if (group.header == left && !group.ids.empty()) return;
    }
    holdEmptiedGroup(left);
}

void PanelArrangement::holdEmptiedGroup(const std::string& label) {
    if (!host.listShown() || !inventory().availableGroups.contains(label) || heldGroupsValue.contains(label)) return;
    // A changed copy goes to setHeldGroups(), which compares it with the current set; after an
    // edit in place it would find no difference and send no signal.
    std::set<std::string> held = heldGroupsValue;
    held.insert(label);
    setHeldGroups(std::move(held));
}

void PanelArrangement::releaseHeldGroup(const std::string& label) {
    if (!heldGroupsValue.contains(label)) return;
    std::set<std::string> held = heldGroupsValue;
    held.erase(label);
    setHeldGroups(std::move(held));
}

void PanelArrangement::releaseHeldGroups() {
    if (!heldGroupsValue.empty()) setHeldGroups({});
}

// Held groups live in memory alone: nothing here writes them to the defaults, and an unchanged set
// sends no signal.
void PanelArrangement::setHeldGroups(std::set<std::string> groups) {
    if (groups == heldGroupsValue) return;
    heldGroupsValue = std::move(groups);
    Q_EMIT organizationChanged();
}

} // namespace torvel
