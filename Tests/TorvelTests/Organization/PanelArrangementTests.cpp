/*
 * Drives PanelArrangement over an in-memory session map and temporary settings, and checks where
 * cards and groups end up after moves, reorders, undo, releases and pins. The host callbacks built
 * in make() read the fixture live, so a test can change a card's status or listShown and the next
 * call sees it. Accepted moves change the organization document kept in the settings and hand a
 * receipt to `offered`, which tests pass back to arrangeApplies and undoArrange. Results are read
 * from the drawn groups, from the stored document, or through a second make() that stands for a
 * restart.
 */
#include "Torvel/Organization/PanelArrangement.h"

#include "Support/TemporarySettings.h"
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Ids = std::vector<std::string>;

class PanelArrangementTest : public ::testing::Test {
protected:
    // api holds two cards while web and cli hold one each, so moving w1 or c1 out empties its
    // group and moving a1 out does not.
    PanelArrangementTest() {
        card("a1", "/home/dev/api");
        card("a2", "/home/dev/api");
        card("w1", "/home/dev/web");
        card("c1", "/home/dev/cli");
    }

    // Adds the card, or replaces the one already under this id, and returns the stored session for
    // further changes. The clock is fixed at the zero time point, so no result depends on when the
    // test runs.
    SessionSnapshot& card(const std::string& id, std::optional<std::string> cwd, std::string source = "claude") {
        SessionSnapshot session(std::nullopt, TorvelClock([] { return TimePoint{}; }));
        session.source = std::move(source);
        session.cwd = std::move(cwd);
        return sessions.insert_or_assign(id, std::move(session)).first->second;
    }

    // The callbacks capture the fixture by pointer, so the arrangement must not outlive it. Hidden
    // ids, workspace labels and pane names are empty here, which leaves the inventory and the
    // stored document to decide the groups. Calling make() twice gives two arrangements over the
    // same sessions and settings.
    std::unique_ptr<PanelArrangement> make() {
        PanelArrangement::Host host;
        host.sessions = [this]() -> const PanelArrangement::Sessions& { return sessions; };
        host.defaults = [this] { return settings.defaults; };
        host.listShown = [this] { return listShown; };
        host.hiddenIds = [] { return std::set<std::string>{}; };
        host.workspaceLabels = [] { return std::map<std::string, std::string>{}; };
        host.paneNames = [] { return std::map<std::string, std::string>{}; };
        host.offerArrangeUndo = [this](const ArrangeReceipt& receipt, const OrganizationEnvelope&, bool) {
            offered.push_back(receipt);
        };
        // The host is moved into the arrangement before that object's address exists, so the
        // refresh callback reaches it through this shared cell. The cell stays null until
        // construction ends, and a refresh during the constructor does nothing.
        auto made = std::make_shared<PanelArrangement*>(nullptr);
        host.refreshProjectAffinity = [this, made] {
            if (*made) (*made)->setInventory(projectInventory());
        };
        // Only a loaded or migrated envelope counts as ready; any other outcome of loadOrMigrate
        // becomes nullopt.
        host.ensureOrganization = [this]() -> std::optional<OrganizationEnvelope> {
            auto document = PanelOrganizationStore::loadOrMigrate(*settings.defaults, {});
            if (auto* ready = std::get_if<OrganizationEnvelope>(&document)) return *ready;
            return std::nullopt;
        };
        auto arrangement = std::make_unique<PanelArrangement>(std::move(host));
        *made = arrangement.get();
        // Without this first inventory the arrangement would not know the folder groups that the
        // tests move cards between. It is a snapshot: a card added after make() is missing from it
        // until a refresh runs.
        arrangement->setInventory(projectInventory());
        return arrangement;
    }

    // What the affinity pass would publish had every card's folder been taught as its project's
    // group: each card with a folder at home in the folder's group.
    PanelOrganizationInventory projectInventory() const {
        PanelOrganizationInventory inventory;
        for (const auto& [id, session] : sessions) {
            inventory.conversationKeys.emplace(id, panelConversationIdentity(id, session).storageKey());
            // The family group is offered for every card, even one whose folder gives it another
            // home.
            inventory.availableGroups.insert(PanelFamily::header(PanelFamily::canonicalSource(session.source)));
            // These two sources get no automatic home from their folder, so their cards have only
            // the family group here.
            if (session.source == "cowork" || session.source == "claudechat") continue;
            if (std::optional<std::string> folder = SessionSnapshot::projectFolderLabel(session.cwd)) {
                inventory.availableGroups.insert(*folder);
                inventory.automaticHomes.emplace(id, *folder);
            }
        }
        return inventory;
    }

    // The stored document names cards by this key and not by the card's id, so expectations about
    // homes and orders go through it. The card must be in `sessions`, or at() throws.
    std::string key(const std::string& id) { return panelConversationIdentity(id, sessions.at(id)).storageKey(); }

    // `from` is the group the card is believed to be in and `drawn` lists the target group's cards
    // in drawn order, which the seat counts into. Without a seat the move asks for no particular
    // place.
    static MoveActions::CardMove move(const std::string& id, const std::string& from, const std::string& to,
                                      std::optional<int> seat = std::nullopt, Ids drawn = {}) {
        return {id, id, from, to, seat, std::move(drawn)};
    }

    // Reads the settings directly, past the arrangement, so it shows what was really written. With
    // nothing stored it gives an empty envelope.
    OrganizationEnvelope stored() const {
        return PanelOrganizationStore::load(*settings.defaults).value_or(OrganizationEnvelope{});
    }

    static Ids group(const PanelArrangement& arrangement, const std::string& header) {
        const PanelGroups drawn = arrangement.panelGroups({});
        for (const PanelGroup& each : drawn.groups) {
            if (each.header == header) return each.ids;
        }
        // A marker that no card uses, so a missing group can be told from a held group, which is
        // drawn with an empty list.
        return {"<no group>"};
    }

    // The group's cards where their order is not the point.
    static std::set<std::string> members(const PanelArrangement& arrangement, const std::string& header) {
        const Ids ids = group(arrangement, header);
        return {ids.begin(), ids.end()};
    }

    TemporarySettings settings;
    PanelArrangement::Sessions sessions;
    bool listShown = false;
    // The receipts handed to the store's undo stack, oldest first.
    std::vector<ArrangeReceipt> offered;
};

} // namespace

TEST_F(PanelArrangementTest, movesACardBeforeAndAfterOthersOfAnotherGroupAndKeepsItThere) {
    auto arrangement = make();
    arrangement->moveCard(move("a1", "api", "web", 0, {"w1"}), true);
    // a1 already stands before w1, so web draws two other cards. Seat 5 is cut to 2 and a2 goes
    // last.
    arrangement->moveCard(move("a2", "api", "web", 5, {"a1", "w1"}), true);

    const OrganizationEnvelope document = stored();
    EXPECT_EQ(document.homes.at(key("a1")), "web");
    EXPECT_EQ(document.homes.at(key("a2")), "web");
    EXPECT_EQ(document.cardOrder.at("web"), (Ids{key("a1"), key("w1"), key("a2")}))
        << "a1 before w1, a2 after both (its seat 5 clamped to the two others)";

    // Read back as a fresh start would.
    auto restarted = make();
    EXPECT_EQ(group(*restarted, "web"), (Ids{"a1", "w1", "a2"}));
    EXPECT_EQ(group(*restarted, "api"), Ids{"<no group>"}) << "an emptied group is not held while the list is closed";
    EXPECT_TRUE(restarted->cardHasHome("a1"));
    // w1 is in web through its folder alone; only a home written by a move counts.
    EXPECT_FALSE(restarted->cardHasHome("w1"));
}

TEST_F(PanelArrangementTest, reordersWithinAGroupAndRefusesStaleOrAskingMoves) {
    auto arrangement = make();
    // Within one group `drawn` includes the moving card itself. Seat 0 puts a2 ahead of a1,
    // turning {a1, a2} into {a2, a1}.
    arrangement->moveCard(move("a2", "api", "api", 0, {"a1", "a2"}), false);
    EXPECT_EQ(group(*arrangement, "api"), (Ids{"a2", "a1"}));
    ASSERT_EQ(offered.size(), 1u);
    for (const auto& [field, value] : offered.back().before) {
        EXPECT_TRUE(field == ArrangeField::home(key("a2")) || field == ArrangeField::cardOrder("api"))
            << "a reorder records only the card's home and the one group's order";
    }

    // Each refused move below is compared with this copy, so even a partial write to the document
    // would show.
    const OrganizationEnvelope before = stored();
    arrangement->moveCard(move("a1", "web", "cli"), true);
    EXPECT_EQ(stored(), before) << "a1 is not in web any more";
    arrangement->moveCard(move("a1", "api", "nowhere"), true);
    EXPECT_EQ(stored(), before) << "no such group";

    // The arrangement gets the sessions by reference, so the new status counts at once, without a
    // new make().
    sessions.at("w1").status = AgentActivity::needsInput;
    arrangement->moveCard(move("w1", "web", "api"), true);
    EXPECT_EQ(stored(), before) << "a card that asks for the user stays where it is";
    EXPECT_TRUE(arrangement->conversationMoveDestinations("w1").empty());
}

TEST_F(PanelArrangementTest, offersEveryOtherGroupAsADestinationInThePanelsOrder) {
    // With no folder, g1 falls to its family group, and its presence is what makes the gemini
    // group available.
    card("g1", std::nullopt, "gemini");
    auto arrangement = make();
    const std::string gemini = PanelFamily::header(PanelFamily::canonicalSource("gemini"));
    const std::string claude = PanelFamily::header(PanelFamily::canonicalSource("claude"));
    // a1 sits in api, so api is left out of the five available groups. Folder groups come first,
    // then the family groups, whose title is the display label and not the header.
    const std::vector<PanelConversationDestination> destinations = arrangement->conversationMoveDestinations("a1");
    // Every card's family group is available, drawn or not.
    const std::vector<PanelConversationDestination> expected{{"cli", "cli"},
                                                             {"web", "web"},
                                                             {claude, SessionSnapshot::sourceDisplayLabel("claude")},
                                                             {gemini, SessionSnapshot::sourceDisplayLabel("gemini")}};
    EXPECT_EQ(destinations, expected);

    arrangement->moveConversation("a1", gemini);
    EXPECT_EQ(members(*arrangement, gemini), (std::set<std::string>{"a1", "g1"}));
    // Still five groups less the current one: gemini drops out and api comes in.
    EXPECT_EQ(arrangement->conversationMoveDestinations("a1").size(), 4u) << "api now, not the family group";
}

TEST_F(PanelArrangementTest, undoingAMoveWritesItsBeforeValuesBackOnce) {
    auto arrangement = make();
    arrangement->moveCard(move("a1", "api", "web"), true);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.back().origin, "api");
    ASSERT_TRUE(arrangement->arrangeApplies(offered.back()));

    // Undo works from the values saved in the receipt, so it needs no knowledge of what kind of
    // move it reverses.
    arrangement->undoArrange(offered.back());
    EXPECT_EQ(members(*arrangement, "api"), (std::set<std::string>{"a1", "a2"}));
    EXPECT_EQ(stored().cardOrder, OrganizationEnvelope{}.cardOrder) << "the orders are as they were";
    // a1 had no stored home before the move, so undo removes the entry instead of writing api into
    // it.
    EXPECT_FALSE(stored().homes.contains(key("a1")));
    EXPECT_FALSE(arrangement->arrangeApplies(offered.back())) << "undone: the receipt describes the panel no more";
}

TEST_F(PanelArrangementTest, aReceiptAppliesOnlyWhileTheArrangementAndTheCardAreAsTheMoveLeftThem) {
    // Makes xyz an available group; a move to an unknown group would be refused and leave no
    // receipt.
    card("x1", "/home/dev/xyz");
    auto arrangement = make();
    arrangement->moveCard(move("a1", "api", "web"), true);
    // The two moves touch different groups, api and web against cli and xyz, so one receipt can go
    // stale while the other still holds.
    arrangement->moveCard(move("c1", "cli", "xyz"), true);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(arrangement->arrangeApplies(offered[1]));

    sessions.at("c1").status = AgentActivity::needsInput;
    EXPECT_FALSE(arrangement->arrangeApplies(offered[1])) << "a card that asks is not moved back";
    // Undo checks the receipt again by itself: with the card asking, the call leaves the stored
    // home at xyz.
    arrangement->undoArrange(offered[1]);
    EXPECT_EQ(stored().homes.at(key("c1")), "xyz");
    // Back to idle, so that the next refusal can only come from the changed order.
    sessions.at("c1").status = AgentActivity::idle;

    // Someone else rewrote the order since: the receipt no longer holds.
    OrganizationEnvelope changed = stored();
    changed.cardOrder["xyz"] = {"other"};
    // save gives a false value on success.
    ASSERT_FALSE(PanelOrganizationStore::save(changed, *settings.defaults));
    // The document was written past the arrangement, which has to read it again before it can
    // compare receipts with it.
    arrangement->reload();
    EXPECT_FALSE(arrangement->arrangeApplies(offered[1]));
    EXPECT_TRUE(arrangement->arrangeApplies(offered[0]));
}

TEST_F(PanelArrangementTest, holdsAGroupAMoveEmptiedUntilACardLandsOrThePanelCloses) {
    // Groups are held only while the list is shown; with listShown false an emptied group vanishes
    // at once.
    listShown = true;
    auto arrangement = make();
    arrangement->moveCard(move("w1", "web", "cli"), true);
    EXPECT_EQ(arrangement->heldGroups(), std::set<std::string>{"web"});
    EXPECT_TRUE(group(*arrangement, "web").empty()) << "the held group is drawn without cards";

    arrangement->moveCard(move("a1", "api", "web"), true);
    EXPECT_EQ(arrangement->heldGroups(), std::set<std::string>{}) << "a card landed in it";

    // cli holds c1 and w1 by now. c1 leaving does not empty it; w1 leaving next does, and only
    // then is cli held.
    arrangement->moveCard(move("c1", "cli", "api"), true);
    arrangement->moveCard(move("w1", "cli", "api"), true);
    EXPECT_EQ(arrangement->heldGroups(), std::set<std::string>{"cli"});
    arrangement->releaseHeldGroups();
    EXPECT_TRUE(arrangement->heldGroups().empty());
}

TEST_F(PanelArrangementTest, sendsACardBackToItsNaturalGroupWithUndo) {
    auto arrangement = make();
    arrangement->moveCard(move("a1", "api", "web"), true);
    ASSERT_TRUE(arrangement->cardHasHome("a1"));
    EXPECT_EQ(arrangement->naturalGroupTitle("a1"), "api");

    // Removing the stored home lets the folder's automatic home decide again, so a1 returns to
    // api. The release leaves a receipt like a move does, the second in `offered`, and undoing it
    // restores the home in web.
    arrangement->releaseCardHome("a1");
    EXPECT_FALSE(arrangement->cardHasHome("a1"));
    EXPECT_EQ(members(*arrangement, "api"), (std::set<std::string>{"a1", "a2"}));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered.back().words(), (ArrangeWords{ArrangeWords::Kind::moved, "api"}));
    arrangement->undoArrange(offered.back());
    EXPECT_TRUE(arrangement->cardHasHome("a1"));
    EXPECT_EQ(members(*arrangement, "web"), (std::set<std::string>{"a1", "w1"}));

    sessions.at("a1").status = AgentActivity::needsInput;
    arrangement->releaseCardHome("a1");
    EXPECT_TRUE(arrangement->cardHasHome("a1")) << "a card that asks for the user stays where it is";
}

TEST_F(PanelArrangementTest, pinsGroupsAndCardsInTheStoredOrganisation) {
    auto arrangement = make();
    const std::uint64_t revision = arrangement->revision();
    arrangement->togglePinnedWorkspace("web");
    EXPECT_EQ(arrangement->panelPins().pinnedWorkspaces, Ids{"web"});
    EXPECT_EQ(arrangement->panelGroups({}).groups.front().header, "web");
    // The revision must grow with the change, so a reader that remembers the old number can tell
    // that the arrangement moved on.
    EXPECT_GT(arrangement->revision(), revision);

    const std::string pin = *arrangement->pinKey("a1");
    EXPECT_EQ(pin, *arrangement->pinKey("a2")) << "one agent in one folder shares its pin";
    arrangement->togglePinnedSession(pin);
    // A new arrangement reads the pin, which proves it was stored and not just kept in memory. The
    // first arrangement then toggles the same pin off.
    EXPECT_EQ(make()->panelPins().pinnedSessions, Ids{pin});
    arrangement->togglePinnedSession(pin);
    EXPECT_TRUE(arrangement->panelPins().pinnedSessions.empty());

    // Same folder as a1 and a2 but another source, so a pin by folder would be caught here. The
    // card is added after make(), and pinKey still finds it in the live sessions.
    SessionSnapshot& cowork = card("k1", "/home/dev/api", "cowork");
    (void)cowork;
    EXPECT_EQ(arrangement->pinKey("k1"), "k1") << "a Cowork task pins by its own id";
}
