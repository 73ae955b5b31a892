/*
 * Runs the automatic archiving pass against a store made of plain fields. FakeStore turns those
 * fields into the callbacks the step asks for, and records the undo offers, log lines and
 * visibility notes that come back. One test checks which quiet cards are archived, the other when
 * a pass runs at all and when it counts as the first wave, which alone offers an undo.
 */
#include "Torvel/Liveness/AutoArchiveStep.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// A store of cards, all in Pending unless a test moves them, that archives what it is asked to.
struct FakeStore {
    std::map<std::string, SessionSnapshot> cards;
    TabMembership membership;
    std::set<std::string> pinned;
    std::set<std::string> gone;
    bool collapsed = true;
    bool firstWaveMayRun = true;
    bool waveDone = false;
    int visibilityNotes = 0;
    std::vector<ArchiveUndoBatch> offers;
    std::vector<std::string> lines;
    TimePoint now = TimePoint(std::chrono::seconds(1'700'000'000));

    // Reads now through this object on each call, so the store must stay where it is while its
    // cards are in use.
    TorvelClock clock{[this] { return now; }};

    // Puts the last activity the given hours before now: 60.5 hours is 217,800 seconds back. The
    // card is idle and in Pending, which makes it ready for archiving unless the test changes
    // something.
    SessionSnapshot& quietCard(const std::string& id, double hoursQuiet) {
        SessionSnapshot& card = cards.try_emplace(id, std::nullopt, clock).first->second;
        card.status = AgentActivity::idle;
        card.lastActivity = addingSeconds(now, -hoursQuiet * 3600);
        membership.pending.insert(id);
        return card;
    }

    // The callbacks hold a pointer to this store and read its fields when called, so the step must
    // not outlive it.
    AutoArchiveStep step() {
        AutoArchiveStepHost host;
        // The return type is spelled out because the lambda would otherwise return a copy of the
        // map.
        host.sessions = [this]() -> const std::map<std::string, SessionSnapshot>& { return cards; };
        host.islandCollapsed = [this] { return collapsed; };
        host.noteTidyVisibility = [this] { ++visibilityNotes; };
        host.firstWaveMayRun = [this] { return firstWaveMayRun; };
        host.waveDone = [this] { return waveDone; };
        host.markWaveDone = [this] { waveDone = true; };
        host.tabMembership = [this] { return membership; };
        host.pinnedSessionIds = [this] { return pinned; };
        host.markedSessionIsGone = [this](const std::string& id) { return gone.contains(id); };
        // Archives each id it is given and returns the time for each; at() throws on an id that
        // has no card. The stamps end up in the undo batch that the second test counts.
        host.archiveAutomatically = [this](const std::vector<std::string>& ids) {
            ArchiveStamps stamps;
            for (const std::string& id : ids) {
                cards.at(id).archived = true;
                cards.at(id).archivedAt = now;
                stamps[id] = now;
            }
            return stamps;
        };
        host.offerOwedUndo = [this](const ArchiveUndoBatch& batch) { offers.push_back(batch); };
        host.log = [this](const std::string& line) { lines.push_back(line); };
        return AutoArchiveStep(std::move(host));
    }
};

} // namespace

TEST(AutoArchiveStep, archivesQuietPendingAndDoneCardsAndLogsEach) {
    FakeStore store;
    // The first wave is already over, so this is a later pass and must archive without offering an
    // undo.
    store.waveDone = true;
    store.quietCard("old", 60.5);
    // Just under the 48-hour limit, so it stays.
    store.quietCard("fresh", 47.9);
    // From here on the cards are quiet for 100 hours, far past the limit, so whatever keeps one of
    // them is the single trait set on it.
    store.quietCard("asks", 100).status = AgentActivity::needsInput;
    store.quietCard("reminded", 100).reminderDueAt = addingSeconds(store.now, 3600);
    store.quietCard("parked", 100).parked = true;
    store.quietCard("pinned gone", 100);
    store.pinned.insert("pinned gone");
    // A pin protects a card only while its session is still there: this one is archived, while the
    // card named pinned stays.
    store.gone.insert("pinned gone");
    store.quietCard("pinned", 100);
    store.pinned.insert("pinned");
    store.quietCard("priority", 100);
    // The card is in Pending too, since quietCard put it there; being in Priority as well is
    // enough to keep it.
    store.membership.priority.insert("priority");
    store.quietCard("working tab", 100);
    store.membership.working.insert("working tab");

    store.step().runAutoArchiveStep(48, store.now);

    std::vector<std::string> archived;
    for (const auto& [id, card] : store.cards) {
        if (card.archived) archived.push_back(id);
    }
    // Ids come out in the map's sorted order, not in the order of archiving.
    EXPECT_EQ(archived, (std::vector<std::string>{"old", "pinned gone"}));
    // The card quiet for 100 hours is logged before the one quiet for 60, although its id sorts
    // later. The hours are whole numbers with the fraction dropped, so 60.5 is written as 60.
    EXPECT_EQ(store.lines.front(), "🗂️ auto-archive session=pinned gone quiet=100h after=48h");
    EXPECT_EQ(store.lines.back(), "🗂️ auto-archive session=old quiet=60h after=48h");
    EXPECT_TRUE(store.offers.empty()) << "later passes offer no undo";
}

TEST(AutoArchiveStep, runsOnlyCollapsedAndOffersOneUndoForTheFirstWave) {
    struct Case {
        const char* name;
        int hours;
        bool collapsed;
        bool firstWaveMayRun;
        bool quietCard;
        bool archived;
        bool waveDone;
        std::size_t offers;
    } cases[] = {
        {"hours off", 0, true, true, true, false, false, 0},
        {"the list is open", 48, false, true, true, false, false, 0},
        {"discovery has not landed", 48, true, false, true, false, false, 0},
        {"the first wave archives", 48, true, true, true, true, true, 1},
        {"a first wave with nothing to archive", 48, true, true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.collapsed = c.collapsed;
        store.firstWaveMayRun = c.firstWaveMayRun;
        // 49 hours is just past the limit of 48, and 1 hour is well inside it.
        store.quietCard("card", c.quietCard ? 49 : 1);
        store.step().runAutoArchiveStep(c.hours, store.now);
        EXPECT_EQ(store.cards.at("card").archived, c.archived) << c.name;
        // A first wave that finds nothing to archive is still marked done, so that wave is used up
        // without an offer.
        EXPECT_EQ(store.waveDone, c.waveDone) << c.name;
        ASSERT_EQ(store.offers.size(), c.offers) << c.name;
        if (c.offers) {
            EXPECT_EQ(store.offers[0].kind, ArchiveUndoBatch::Kind(ArchiveUndoBatch::FirstTidy{48})) << c.name;
            EXPECT_EQ(store.offers[0].stamps.size(), 1u) << c.name;
        }
        // Visibility is noted as soon as archiving is on and the list is collapsed, even when the
        // first wave may not run yet.
        EXPECT_EQ(store.visibilityNotes, c.hours > 0 && c.collapsed ? 1 : 0) << c.name;
    }
}
