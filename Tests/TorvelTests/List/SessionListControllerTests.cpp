/*
 * Drives a session list controller over an in-memory store and checks the rows, plate, height
 * budget and reports it produces. The usual path is to write cards, settings or events, call
 * settle() so the owed rebuild runs, then read the row models or the budget. Work is counted
 * through rebuildCount(), so many tests take a baseline after one settle and compare it after the
 * next. Settings, the localiser and the motion gate are shared state, so a test that changes one
 * of them has to put it back or rely on its fixture for that. Cooling and plate release are
 * stepped by a hand-driven clock, and the end of a just-done moment by captured callbacks.
 */
#include "TorvelTests/List/SessionListTestStore.h"

#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/LocalizedCase.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelCore/Organization/Grouping/PanelCollapseStore.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/LimitStall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace torvel;
using namespace torvel::testing;

namespace torvel {

// A row as a failing comparison shows it: its key and the words and face it draws.
void PrintTo(const ListRowContent& content, std::ostream* out) {
    *out << content.row.key << " \"" << content.title.toStdString() << "\" \"" << content.detail.toStdString()
         << "\" " << content.sectionLabel.toStdString() << " count " << content.count << " dots " << content.dots.size();
    // The face is an open map from names to variants, so it is printed generically, and a new
    // entry shows up in failure output without a change here.
    for (auto entry = content.face.cbegin(); entry != content.face.cend(); ++entry) {
        const QVariant& value = entry.value();
        // QVariant::toString gives an empty string for a list of several strings, which would hide
        // the very difference a failed comparison should show, so lists are joined by hand.
        const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(",") : value.toString();
        *out << " " << entry.key().toStdString() << "=" << text.toStdString();
    }
}

} // namespace torvel

namespace {

using Keys = std::vector<std::string>;

// Holds only the language. The stores are built inside the tests, since some need two at once, one
// per case, or a controller without the ready-made store.
class SessionListControllerTest : public ::testing::Test {
protected:
    // The expectations spell out English words such as "NEEDS YOU" and "Working", so the language
    // must be fixed before a list composes its texts.
    void SetUp() override { L10n::shared().setLanguage("en"); }
    // The shared localiser outlives the test's settings: the next suite must find English.
    void TearDown() override { L10n::shared().setLanguage("en"); }
};

} // namespace

TEST_F(SessionListControllerTest, groupsTheStoresCardsIntoThePlateAndFolderGroups) {
    SessionListTestStore list;
    list.card("a1", "api", AgentActivity::working);
    list.card("a2", "api");
    list.card("w1", "web");
    list.card("ask", "web", AgentActivity::needsInput);
    list.settle();

    // The asking card leaves its folder group for the plate, so the plate counts 1 and the groups
    // below hold the other three cards.
    EXPECT_TRUE(list.controller.hasPlate());
    EXPECT_EQ(list.controller.plateLabel(), "NEEDS YOU");
    EXPECT_EQ(list.controller.plateCount(), 1);
    EXPECT_EQ(list.controller.plateRows()->count(), 1);
    // The key prefix tells the kind of row: h is a group header and c a card. Other tests meet s
    // for a folded group, t for the tab residue, x for the expand link and j for the just-done
    // block. The card "ask" is absent because it is drawn on the plate.
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2", "h:web", "c:w1"}));
    const ListRowContent& header = list.controller.rows()->contents().front();
    EXPECT_EQ(header.title, "API");
    const ListRowContent& working = list.controller.rows()->contents()[1];
    EXPECT_EQ(working.detail, "Working");
    EXPECT_TRUE(list.controller.drawable());
    EXPECT_GT(list.budget.listColumn().plate, 0) << "the plate's charge reaches the height budget";
    EXPECT_EQ(list.budget.listColumn().tabs, 39);
}

TEST_F(SessionListControllerTest, workspaceHeadersTakeTheUsersCapitalsAndAgentFamiliesTheSameInEveryLanguage) {
    SessionListTestStore list;
    L10n::shared().setLanguage("tr");
    list.card("w1", "izmir");
    // No folder is given here. The group this card lands in takes its header from the source,
    // which is the second header expected below.
    SessionSnapshot& gemini = list.test.addCard("g1");
    gemini.source = "gemini";
    list.settle();
    std::vector<QString> headers;
    for (const ListRowContent& row : list.controller.rows()->contents()) {
        // Card rows carry titles too, so they are filtered out and just the two group headers are
        // compared, in list order.
        if (row.row.kind == SessionListView::ListRow::Kind::header) headers.push_back(row.title);
    }
    EXPECT_EQ(headers, (std::vector<QString>{QString::fromUtf8("\u0130ZM\u0130R"), "GEMINI"}));
    // With no card asking there is no plate, and its label is empty rather than a leftover word.
    EXPECT_EQ(list.controller.plateLabel(), "");
    list.card("ask", "izmir", AgentActivity::needsInput);
    list.settle();
    // The expected label is built from the translation table and cased with the Turkish rules, so
    // the test stays true if the translation is reworded.
    EXPECT_EQ(list.controller.plateLabel(), QString::fromStdString(LocalizedCase::uppercased(L10n::text("status_waiting", "tr"), "tr")));
}

// Store changes mark the list as owing a rebuild, and the rebuild runs later from the event loop.
// Twenty events plus a filter switch therefore collapse into one.
TEST_F(SessionListControllerTest, aBurstOfStoreChangesInOneTurnCostsOneRebuild) {
    SessionListTestStore list;
    const std::int64_t before = list.controller.rebuildCount();
    for (int index = 0; index < 20; ++index) {
        JSON fields{{"session_id", "c" + std::to_string(index)}, {"cwd", "/home/dev/app"}, {"prompt", "go"}};
        list.test.store->handleEvent(AppStateTestStore::event("UserPromptSubmit", fields));
    }
    // A different kind of change joins the burst, to show that it shares the same owed rebuild as
    // the card events. No card here is stalled.
    list.test.appState().setLimitFilterActive(true);
    // Checked before settle(), so a rebuild made synchronously inside an event handler would be
    // caught here.
    EXPECT_EQ(list.controller.rebuildCount(), before) << "nothing runs inside the turn";
    list.settle();
    EXPECT_EQ(list.controller.rebuildCount(), before + 1);
    // One header and twenty cards make 21 rows. With no stalled card, the active limit filter has
    // taken nothing off the list.
    EXPECT_EQ(list.controller.rows()->count(), 21);
    EXPECT_EQ(list.controller.rows()->contents().front().title, "APP");
}

// A write to one card rebuilds the list only when it moved what the list groups, orders, counts
// or shows; the card's own lines (its tool, messages, last activity) leave the rows as they are.
TEST_F(SessionListControllerTest, aCardsChangeRebuildsTheListOnlyWhenAFactTheListReadsMoved) {
    // The write is applied to one card of a two-card group, and the flag says whether exactly one
    // rebuild must follow.
    struct Case {
        const char* change;
        std::function<void(SessionSnapshot&)> write;
        bool rebuilds;
    };
    // The first three cases touch what the card draws for itself. The others move something the
    // list depends on: order, grouping, title, state or presence. A new snapshot field belongs in
    // one of the two sets.
    const std::vector<Case> cases{
        {"a tool line", [](SessionSnapshot& s) { s.currentTool = "Bash"; s.toolDescription = "make"; }, false},
        {"a message", [](SessionSnapshot& s) { s.lastAssistantMessage = "Building"; s.totalToolCallCount += 3; }, false},
        {"the last activity", [](SessionSnapshot& s) { s.lastActivity = addingSeconds(s.lastActivity, 5); }, false},
        {"the status", [](SessionSnapshot& s) { s.status = AgentActivity::idle; }, true},
        {"the time in state", [](SessionSnapshot& s) { s.enteredBucketAt = addingSeconds(s.enteredBucketAt, -60); }, true},
        {"the folder", [](SessionSnapshot& s) { s.cwd = "/home/dev/api"; }, true},
        {"the title", [](SessionSnapshot& s) { s.userDisplayName = "Release"; }, true},
        {"a park", [](SessionSnapshot& s) { s.parked = true; }, true},
        {"a failure", [](SessionSnapshot& s) { s.failure = FailureInfo{"Crashed", std::nullopt, s.lastActivity}; }, true},
        {"the archive", [](SessionSnapshot& s) { s.archived = true; }, true},
    };
    for (const Case& each : cases) {
        // A fresh store per case keeps an earlier write, such as the archive, from changing what
        // the next case starts with.
        SessionListTestStore list;
        list.card("w1", "web", AgentActivity::working);
        list.card("w2", "web", AgentActivity::working);
        list.settle();
        const std::int64_t before = list.controller.rebuildCount();
        const std::vector<ListRowContent> rows = list.controller.rows()->contents();
        // Writing through the pointer is the whole change. The test sends no notification, so the
        // store has to notice by itself which facts moved.
        each.write(*list.test.store->writableSession("w1"));
        list.settle();
        // The difference must be exactly 1 or 0, so a change that caused two rebuilds would fail
        // as well as one that was missed.
        EXPECT_EQ(list.controller.rebuildCount() - before, each.rebuilds ? 1 : 0) << each.change;
        // An unchanged count alone would not show rows edited in place, so their contents are
        // compared too.
        if (!each.rebuilds) {
            EXPECT_EQ(list.controller.rows()->contents(), rows) << each.change;
        }
    }

    // The same rule again, this time through the event path that a real tool call takes instead of
    // a direct write to the snapshot.
    SessionListTestStore list;
    list.card("w1", "web", AgentActivity::working);
    list.settle();
    // The id differs between calls so that the second event is a new tool call and not a repeat of
    // the first.
    const auto toolCall = [&](const std::string& toolUseId) {
        JSON fields{{"session_id", "w1"},
                    {"cwd", "/home/dev/web"},
                    {"tool_name", "Bash"},
                    {"tool_use_id", toolUseId},
                    {"tool_input", JSON{{"command", "make"}}}};
        list.test.store->handleEvent(AppStateTestStore::event("PreToolUse", fields));
        list.settle();
    };
    // The card's first event may settle the panel's organisation, which redraws the list anyway.
    toolCall("toolu_1");
    // The baseline is taken after the first call, so that a redraw caused by the card's first
    // event is not charged to the second.
    const std::int64_t before = list.controller.rebuildCount();
    const std::vector<std::string> rows = list.rowKeys();
    toolCall("toolu_2");
    EXPECT_EQ(list.controller.rebuildCount(), before) << "a working card's tool call leaves the list as it stands";
    // Shows that the tool events did reach the card. Without this, a handler that ignored them
    // would also leave the count unchanged.
    EXPECT_EQ(list.test.store->sessionMap().at("w1").currentTool, "Bash");
    EXPECT_EQ(list.rowKeys(), rows);

    // The counterpart to the quiet tool call: the same list must still react to a new card, so the
    // unchanged count did not come from a list that had stopped rebuilding.
    list.card("w2", "web", AgentActivity::working);
    list.settle();
    EXPECT_GT(list.controller.rebuildCount(), before) << "a new card is a new row";
    const std::vector<std::string> after = list.rowKeys();
    EXPECT_NE(std::find(after.begin(), after.end(), "c:w2"), after.end());
}

// The rows keep their words between rebuilds while their cards and groups stand still; after any
// change they read exactly as a list built afresh over the same store reads them.
TEST_F(SessionListControllerTest, rowsAfterAChangeReadAsAFreshListOfTheSameStore) {
    // The change takes the whole test store, since some cases act on the controller or the
    // language and not on one card.
    struct Case {
        const char* change;
        std::function<void(SessionListTestStore&)> make;
    };
    // Both arguments are captured by value because the returned function runs much later, when the
    // temporaries passed in here are gone.
    const auto write = [](const std::string& id, std::function<void(SessionSnapshot&)> change) {
        return [id, change](SessionListTestStore& list) { change(*list.test.store->writableSession(id)); };
    };
    const std::vector<Case> cases{
        {"the status", write("a1", [](SessionSnapshot& s) { s.status = AgentActivity::working; })},
        {"the folder", write("a2", [](SessionSnapshot& s) { s.cwd = "/home/dev/ops"; })},
        {"the name without a folder", write("a2", [](SessionSnapshot& s) {
             s.cwd = "/";
             s.userDisplayName = "Release";
         })},
        {"a manual done", write("a1", [](SessionSnapshot& s) { s.manuallyDone = true; })},
        {"a rung reminder", write("a2", [](SessionSnapshot& s) { s.reminderFiredAt = s.lastActivity; })},
        {"a card of a folded group working", write("w1", [](SessionSnapshot& s) { s.status = AgentActivity::working; })},
        {"a card of a folded group archived", write("w2", [](SessionSnapshot& s) { s.archived = true; })},
        {"an ask in a folded group", write("w1", [](SessionSnapshot& s) { s.status = AgentActivity::needsInput; })},
        {"a write to every card", [](SessionListTestStore& list) {
             // All cards change in one turn, the case where no row may keep its earlier words.
             for (auto& [id, session] : list.test.store->sessions()) session.userDisplayName = "All " + id;
         }},
        {"the language", [](SessionListTestStore&) { L10n::shared().setLanguage("de"); }},
        {"a fold", [](SessionListTestStore& list) { list.controller.toggleCollapsed("api"); }},
        {"an unfold", [](SessionListTestStore& list) { list.controller.toggleCollapsed("web"); }},
        {"a pin", [](SessionListTestStore& list) { list.controller.togglePin(std::string("web")); }},
    };
    for (const Case& each : cases) {
        // The localiser is shared and one case switches it to German, so each round starts from
        // English again.
        L10n::shared().setLanguage("en");
        SessionListTestStore list;
        list.card("a1", "api");
        list.card("a2", "api");
        list.card("w1", "web");
        list.card("w2", "web");
        list.card("ask", "web", AgentActivity::needsInput);
        list.settle();
        // Folding "web" up front gives the cases on w1 and w2 a folded group to act on. It also
        // makes the later toggle of "web" an unfold, while the toggle of "api" is a fold.
        list.controller.toggleCollapsed("web");
        list.settle();
        // An assertion, since a case that started from another layout could agree with the fresh
        // list without testing its change.
        ASSERT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2", "s:web"})) << each.change;

        each.make(list);
        list.settle();
        // This controller has kept no rows from before the change, so whatever it shows was
        // computed from the present state. A difference points to a row the older controller
        // failed to refresh.
        SessionListController fresh;
        PanelHeightBudget budget{900.0, 0};
        // Both lists read the same resolution object, so cooling cards or a held plate cannot make
        // them differ.
        fresh.setReads(SessionListReads::standIn(list.resolution));
        fresh.setStore(&list.test.appState());
        fresh.setBudgetObject(&budget);
        // The second settle lets the fresh controller do its first build before the two are
        // compared.
        list.settle();
        EXPECT_EQ(list.controller.rows()->contents(), fresh.rows()->contents()) << each.change;
        // The plate has its own row model, so a stale plate row would go unseen if just the main
        // rows were compared.
        EXPECT_EQ(list.controller.plateRows()->contents(), fresh.plateRows()->contents()) << each.change;
    }
}

// The workspace labels come as one shared value: a new value with the same labels redraws nothing,
// other labels regroup the cards.
TEST_F(SessionListControllerTest, onlyWorkspaceLabelsThatDifferRebuildTheList) {
    SessionListTestStore list;
    SharedWorkspaceLabels labels = std::make_shared<const WorkspaceLabels>(WorkspaceLabels{{"w1", "web"}, {"w2", "web"}});
    // The function captures the local by reference, so assigning to labels changes what the store
    // gets on its next read.
    list.test.store->panelOrganization().herdrWorkspaces.sessionWorkspaceLabels = [&labels] { return labels; };
    list.card("w1", "web", AgentActivity::working);
    list.card("w2", "web", AgentActivity::working);
    // A tool line moves nothing the list reads, so only the labels can move it.
    const auto relabel = [&](SharedWorkspaceLabels next) {
        labels = std::move(next);
        // This write gives the store a card change to look at in the same turn as the labels.
        list.test.store->writableSession("w1")->currentTool = "Bash";
        list.test.store->panelOrganization().refreshPanelProjectAffinity();
        list.settle();
    };
    // Settles the organisation with the labels already in use, so the baseline below excludes any
    // first-time work. The argument is a copy of the pointer, so moving it back into labels is
    // harmless.
    relabel(labels);
    const std::vector<std::string> rows = list.rowKeys();
    const std::int64_t before = list.controller.rebuildCount();

    // A new allocation with equal contents: comparing pointers would report a change here,
    // comparing values does not.
    relabel(std::make_shared<const WorkspaceLabels>(*labels));
    EXPECT_EQ(list.controller.rebuildCount(), before) << "the same labels again";
    EXPECT_EQ(list.rowKeys(), rows);

    // Only w2's label moves, from "web" to "api". That must be enough to split the group, though
    // the cards were not moved by a write.
    relabel(std::make_shared<const WorkspaceLabels>(WorkspaceLabels{{"w1", "web"}, {"w2", "api"}}));
    EXPECT_GT(list.controller.rebuildCount(), before);
    EXPECT_NE(list.rowKeys(), rows);
}

TEST_F(SessionListControllerTest, aHiddenListDefersItsRebuildUntilItShows) {
    SessionListTestStore list;
    // The list is hidden before the first card arrives, so both later changes fall into the hidden
    // period.
    list.controller.setActive(false);
    const std::int64_t before = list.controller.rebuildCount();
    list.card("a1", "api");
    list.settle();
    list.card("a2", "api");
    list.settle();
    // Each change had its own settle and so its own chance to rebuild. An unchanged count shows
    // that it was put off and not merely merged.
    EXPECT_EQ(list.controller.rebuildCount(), before);
    list.controller.setActive(true);
    list.settle();
    // Two missed changes come back as one rebuild, and the keys below show that it includes both
    // cards.
    EXPECT_EQ(list.controller.rebuildCount(), before + 1);
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2"}));
}

TEST_F(SessionListControllerTest, aFoldSurvivesANewListButThePlateNeverFolds) {
    {
        SessionListTestStore list;
        list.card("a1", "api");
        list.card("ask", "api", AgentActivity::needsInput);
        list.settle();
        list.controller.toggleCollapsed("api");
        // The plate's label goes through the same toggle as a group's. It must be ignored, and the
        // stored set checked below must not contain it.
        list.controller.toggleCollapsed("NEEDS YOU");
        list.settle();
        EXPECT_EQ(list.rowKeys(), Keys{"s:api"});
        // The folded row speaks for a1 alone. The asking card is on the plate, so it adds neither
        // to the number nor to the dots.
        EXPECT_EQ(list.controller.rows()->contents().front().detail, "1 pending \u203A");
        EXPECT_EQ(list.controller.rows()->contents().front().dots.size(), 1u);
        EXPECT_EQ(PanelCollapseStore::load(*SettingsStore::defaults()), std::set<std::string>{"api"});

        // A second controller over the same store was never told about the fold, so it can know it
        // only from the settings.
        SessionListController again;
        again.setStore(&list.test.appState());
        list.settle();
        ASSERT_EQ(again.rows()->count(), 1);
        EXPECT_EQ(again.rows()->contents().front().row.key, "s:api") << "the fold is read back";

        // With "api" folded, this toggle would normally unfold it. During a drag it is dropped, so
        // the group keeps its folded row.
        list.controller.setDragInProgress(true);
        list.controller.toggleCollapsed("api");
        list.settle();
        EXPECT_EQ(list.rowKeys(), Keys{"s:api"}) << "no fold changes during a drag";
    }
}

TEST_F(SessionListControllerTest, userPinnedGroupsComeFirstAndOnlyTheHoveredHeaderLights) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    // The pin is written straight to the settings, past the controller, which has to pick it up
    // from there. Unpinned, "api" would stand first as in the other tests.
    PanelPinsStore::toggle("web", PanelPinsStore::workspacesKey, *SettingsStore::defaults());
    list.settle();
    ASSERT_EQ(list.rowKeys(), (Keys{"h:web", "c:w1", "h:api", "c:a1"}));
    EXPECT_TRUE(list.controller.rows()->contents().front().userPinned);

    // When the pointer crosses from one header to the next, the enter of the new one may come
    // before the leave of the old. The late leave of "web" must not clear the hover that "api" now
    // has.
    list.controller.headerHovered("web", true);
    list.controller.headerHovered("api", true);
    list.controller.headerHovered("web", false);
    list.settle();
    EXPECT_FALSE(list.controller.rows()->contents()[0].hovered) << "leaving a header that lost the hover changes nothing";
    // With "web" pinned first, index 2 is the header of "api", after the "web" header and its one
    // card.
    EXPECT_TRUE(list.controller.rows()->contents()[2].hovered);
}

TEST_F(SessionListControllerTest, theHeaderMenuFoldsAndPinsItsGroup) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    list.card("ask", "web", AgentActivity::needsInput);
    list.settle();
    // The plate is no group of the user's, so it offers nothing to fold, pin, move or archive.
    EXPECT_TRUE(list.controller.headerMenu("NEEDS YOU").empty());

    // Asks for the menu anew at each call, because its entries depend on the group's present state
    // and an older menu would still offer "Pin".
    auto titles = [&](const std::string& label) {
        std::vector<std::string> result;
        for (const MenuItem& item : list.controller.headerMenu(label)) result.push_back(item.title);
        return result;
    };
    // "web" stands second and last, so it can move up but not down. Once it is pinned to the top
    // the move entry is gone and "Pin" has become "Unpin".
    EXPECT_EQ(titles("web"), (std::vector<std::string>{"Archive group", "", "Move group up", "Collapse", "Pin"}));
    for (const MenuItem& item : list.controller.headerMenu("web")) {
        if (item.title == "Pin") item.run();
    }
    list.settle();
    EXPECT_EQ(list.rowKeys().front(), "h:web") << "the pinned group moved to the top";
    EXPECT_EQ(titles("web"), (std::vector<std::string>{"Archive group", "", "Collapse", "Unpin"}));
}

TEST_F(SessionListControllerTest, aMeasuredFirstCardReplacesItsEstimateOnce) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.settle();
    // Before any measurement the card counts with an estimate of 76, so the sum is 45 - 10 + 76 =
    // 111.
    EXPECT_DOUBLE_EQ(list.budget.listColumn().firstRestCard, 45 - 10 + 76);

    const std::int64_t before = list.controller.rebuildCount();
    // The arguments after the id are x, y, width and height. The measured height of 90 replaces
    // the estimate, giving 45 - 10 + 90 + 6 = 131.
    list.controller.reportCardFrame("a1", 0, 40, 600, 90);
    list.settle();
    EXPECT_EQ(list.controller.rebuildCount(), before + 1);
    EXPECT_DOUBLE_EQ(list.budget.listColumn().firstRestCard, 45 - 10 + 90 + 6);

    // Only y differs, 52 instead of 40. Scrolling reports such frames constantly, and a layout for
    // each would be wasted work.
    list.controller.reportCardFrame("a1", 0, 52, 600, 90);
    list.settle();
    EXPECT_EQ(list.controller.rebuildCount(), before + 1) << "a card that only moved costs no new layout";
}

// Guards against a feedback loop in which a layout changes a measured height and the new height
// asks for a layout. Within one turn the layouts are capped, and the last measurement must still
// win.
TEST_F(SessionListControllerTest, aFloodOfMeasuredHeightsInOneTurnLaysOutSixteenTimesAndEndsAsUnfused) {
    // The same measurements twice: as a feedback that lays out at once inside one turn, and one a turn.
    SessionListTestStore fused;
    SessionListTestStore calm;
    for (SessionListTestStore* list : {&fused, &calm}) {
        list->card("a1", "api");
        list->settle();
    }
    const std::int64_t before = fused.controller.rebuildCount();
    // Runs pending events first, so that requests left from settling do not use up part of the
    // turn being counted.
    QCoreApplication::processEvents();
    for (int step = 0; step < 40; ++step) {
        fused.controller.reportCardFrame("a1", 0, 40, 600, 60 + step);
        // Lays out immediately instead of waiting for the event loop, as a measuring feedback
        // would. The heights run from 60 to 99 and all differ, so each step asks for a layout.
        fused.controller.rebuildIfOwed();
    }
    // Steps 0 to 15 are laid out, the last with height 75. The remaining 24 steps are refused, but
    // their heights are still recorded.
    EXPECT_EQ(fused.controller.rebuildCount(), before + 16) << "the 17th request of the turn is refused";
    fused.settle();
    // The 24 refused requests cost one layout in the next turn, made with the newest height, 99.
    EXPECT_EQ(fused.controller.rebuildCount(), before + 17) << "the refused requests come back as one layout";
    for (int step = 0; step < 40; ++step) {
        calm.controller.reportCardFrame("a1", 0, 40, 600, 60 + step);
        calm.settle();
    }
    // 45 - 10 + 99 + 6 = 140. A result of 116 would mean that the layout stopped at the sixteenth
    // height, 75.
    EXPECT_DOUBLE_EQ(fused.budget.listColumn().firstRestCard, 45 - 10 + 99 + 6);
    // The calm list laid out between measurements and never met the cap, so equal results show
    // that the cap changes the cost and not the outcome.
    EXPECT_DOUBLE_EQ(fused.budget.listColumn().firstRestCard, calm.budget.listColumn().firstRestCard);
    EXPECT_DOUBLE_EQ(fused.controller.restViewport(), calm.controller.restViewport());
    EXPECT_EQ(fused.rowKeys(), calm.rowKeys());
}

TEST_F(SessionListControllerTest, aTabNarrowsTheGroupsCountsWhatItLeftOutAndClearsTheFocusLens) {
    SessionListTestStore list;
    list.card("a1", "api", AgentActivity::working);
    list.card("a2", "api");
    list.card("w1", "web");
    // A non-empty value is planted first, otherwise the later check that choosing a tab clears it
    // would prove nothing.
    SettingsStore::defaults()->set(std::string("working,pending"), "panelTabsBeforeFocus");
    SettingsStore::defaults()->set(true, "tabResidueVisible");
    list.controller.selectTabs({"working"});
    list.settle();
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("panelTabSelection"), "working");
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("panelTabsBeforeFocus"), "");
    EXPECT_EQ(list.controller.tabSelectionForViews(), QStringList{"working"});
    // Only a1 is working, so a2 and the whole "web" group drop out, and one residue row at the end
    // stands for what was left out.
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "t:residue"}));
    EXPECT_EQ(list.controller.tabResidueGroups(), 1);
    // The tab filters away two cards, a2 beside a1 and w1 with its group, yet this count is 1. It
    // is therefore not the total of all filtered cards.
    EXPECT_EQ(list.controller.tabResidueCards(), 1);

    // An empty selection means all tabs. Every group returns and the residue row goes, as nothing
    // is left out.
    list.controller.selectTabs({});
    list.settle();
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2", "h:web", "c:w1"})) << "All lifts the lens";
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("panelTabsBeforeFocus"), "") << "an empty one stays empty";
}

TEST_F(SessionListControllerTest, completionModeShowsOneCardAndTheLinkBackToTheOthers) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("ask", "api", AgentActivity::needsInput);
    // Restricts the list to one card. The asking card no longer forms a plate, and the shown card
    // has no group header.
    list.controller.setOnlySessionId("a2");
    list.settle();
    EXPECT_FALSE(list.controller.hasPlate());
    EXPECT_FALSE(list.controller.drawable());
    EXPECT_EQ(list.rowKeys(), (Keys{"c:a2", "x:expand"}));
    // The link counts all three sessions, including the one already shown and the one that asks.
    EXPECT_EQ(list.controller.rows()->contents().back().title, "3 sessions");

    const double unmeasured = list.controller.restViewport();
    // The height is rounded up to a whole device pixel at scale 2: 120.2 * 2 = 240.4, up to 241,
    // and 241 / 2 = 120.5. Rounding to the nearest would give 120 and cut the card.
    list.controller.reportCompletionHeight(120.2, 2);
    list.settle();
    EXPECT_EQ(list.controller.restViewport(), 120.5) << "the measured card sizes the completion layout";
    EXPECT_GT(unmeasured, 120.5);

    // Checked without a settle: the surface switches inside the call.
    list.controller.expand();
    EXPECT_EQ(list.test.store->surface(), IslandSurface::sessionList());
}

TEST_F(SessionListControllerTest, aCardMovingOntoThePlateTravelsFromWhereItStoodOnlyWhenItWasInSight) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("a3", "api");
    list.test.store->setSurface(IslandSurface::sessionList());
    list.settle();
    // The viewport is 300 high and its origin sits at (10, 90) in the space that arrivals use.
    // Card frames are relative to the viewport, so a1 at y 40 is in sight and a3 at y 420 is below
    // its end. a2 is left unmeasured on purpose.
    list.controller.reportListViewport(0, 0, 600, 300, 10, 90);
    list.controller.reportCardFrame("a1", 8, 40, 584, 70);
    list.controller.reportCardFrame("a3", 8, 420, 584, 70);

    // Works on a copy of the sessions and puts it back in one step, so that several cards reach
    // the plate in the same change.
    const auto moveOntoThePlate = [&](std::set<std::string> ids) {
        AppState::Sessions cards = list.test.store->sessionMap();
        for (const std::string& id : ids) cards.at(id).status = AgentActivity::needsInput;
        list.test.store->setSessions(std::move(cards));
        list.test.store->refreshDerivedState(list.test.now);
        list.settle();
    };
    const auto arrival = [&](const char* id) { return list.controller.plateArrival(id); };

    moveOntoThePlate({"a2"});
    EXPECT_EQ(arrival("a2")["kind"], "fade") << "a card never measured fades in";
    EXPECT_TRUE(list.controller.takePlateGrowth());
    // Reading the growth also consumes it, so a second read in the same state gives false.
    EXPECT_FALSE(list.controller.takePlateGrowth()) << "the growth animates once";

    moveOntoThePlate({"a1", "a3"});
    const QVariantMap travelling = arrival("a1");
    EXPECT_EQ(travelling["kind"], "travel");
    // The start point is the card's frame plus the viewport's origin: x is 8 + 10 = 18 and y is 40
    // + 90 = 130.
    EXPECT_EQ(travelling["x"].toDouble(), 18);
    EXPECT_EQ(travelling["y"].toDouble(), 130);
    EXPECT_EQ(travelling["duration"].toInt(), 220);
    EXPECT_EQ(arrival("a3")["kind"], "fade") << "a card scrolled out of sight fades in";
    EXPECT_TRUE(list.test.store->listReports().needsYouArrivingIds().contains("a2")) << "an arrival stands while its card stands";
    EXPECT_TRUE(list.controller.takePlateGrowth());

    // Hiding the list drops the positions that cards could travel from, even though the cards
    // themselves stay in the store.
    list.controller.setActive(false);
    list.controller.setActive(true);
    list.controller.reportCardFrame("a1", 8, 40, 584, 70);
    // a1 already asks, so this writes the same status again. Its arrival now reads as a fade
    // instead of the earlier travel, and no new growth is owed.
    moveOntoThePlate({"a1"});
    EXPECT_EQ(arrival("a1")["kind"], "fade") << "a list back on screen starts without sources";
    EXPECT_FALSE(list.controller.takePlateGrowth());
}

TEST_F(SessionListControllerTest, theDoneTabsTidyArchivesItsCardsOffTheListAndCountsThemOnTheDoor) {
    SessionListTestStore list;
    list.card("a1", "api", AgentActivity::working);
    // card() returns a reference to the stored snapshot, so the extra field is set in place before
    // the list is settled.
    list.card("d1", "api").manuallyDone = true;
    list.card("d2", "web").manuallyDone = true;
    list.settle();
    EXPECT_EQ(list.controller.archivedCount(), 0);

    list.controller.archiveTab("done");
    list.settle();
    // d1 shared its group with a1, so "api" stays. d2 was alone in "web", so that header
    // disappears with it.
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1"})) << "archived cards leave the list, and an emptied group goes";
    EXPECT_EQ(list.controller.archivedCount(), 2);
    // Archived cards also leave the tab's own membership, so the tab no longer offers what it has
    // just tidied away.
    EXPECT_TRUE(list.controller.tabMembershipForViews().value("done").toStringList().isEmpty());
}

TEST_F(SessionListControllerTest, aNewHiddenFolderPatternTakesItsCardsOffTheList) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    list.settle();
    // Nothing on the controller or the store is called. The change of the setting alone has to
    // make the list drop the group.
    SettingsStore::defaults()->set(std::string("web"), "hiddenSessionCwdPatterns");
    list.settle();
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1"}));
}

TEST_F(SessionListControllerTest, everyDrawingReportsItsGroupsAndPlateToTheStore) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("w1", "web");
    list.card("ask", "web", AgentActivity::needsInput);
    list.settle();
    const AppState& store = list.test.appState();
    // An assertion, because the next check reads through the optional and must not do so when
    // nothing was reported.
    ASSERT_TRUE(store.listReports().lastListOrder());
    EXPECT_EQ(store.listReports().lastListOrder()->at("api"), (Keys{"a1", "a2"}));
    // The plate is reported separately and takes no place in the group order. "web" is still named
    // because w1 remains in it.
    EXPECT_EQ(store.listReports().lastListGroupOrder(), (Keys{"api", "web"}));
    EXPECT_EQ(store.listReports().lastListPlate(), (Keys{"ask"}));
    EXPECT_TRUE(store.listReports().lastListMembership().has_value());
}

TEST_F(SessionListControllerTest, theStoresMoveOntoThePlateReachesThePlatesArrivals) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.test.store->setSurface(IslandSurface::sessionList());
    list.settle();
    // Uses the id of a card that is already listed, so a1 itself turns to asking and moves from
    // its group to the plate.
    list.card("a1", "api", AgentActivity::needsInput);
    list.test.store->refreshDerivedState(list.test.now);
    list.settle();
    EXPECT_EQ(list.controller.plateArrival("a1")["kind"], "fade") << "a card never measured fades in";
    // The gate is shared by the whole process, so it is switched back below. The check between is
    // non-fatal, so the reset runs even when it fails.
    MascotAnimationGate::shared().setReduceMotion(true);
    EXPECT_FALSE(list.controller.takePlateGrowth()) << "under reduced motion the plate takes its height at once";
    MascotAnimationGate::shared().setReduceMotion(false);
    // The false answer under reduced motion did not use up the growth, which is still there to be
    // taken once after motion returns.
    EXPECT_TRUE(list.controller.takePlateGrowth());
    EXPECT_FALSE(list.controller.takePlateGrowth()) << "the growth glides once";
}

TEST_F(SessionListControllerTest, theLimitNoticeComesWithAStallAndStaysDismissedUntilANewOne) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("s1", "api").limitStall =
        LimitStall::make("rate_limit", "limit hit", std::nullopt, list.test.now, LimitStall::Source::transcript);
    list.settle();
    ASSERT_TRUE(list.controller.hasLimitNotice());
    EXPECT_EQ(list.controller.limitNoticeCount(), 1);
    // The notice takes height from the list's column, and the charge must go back to 0 once it is
    // dismissed.
    EXPECT_EQ(list.budget.listColumn().notice, 74);

    // The filter is switched on first, so that the dismissal has an active filter to turn off.
    // Otherwise the list would stay filtered with no notice to explain it.
    list.controller.toggleLimitFilter();
    EXPECT_TRUE(list.test.store->limitFilterActive());
    list.controller.dismissLimitNotice();
    list.settle();
    EXPECT_FALSE(list.controller.hasLimitNotice());
    EXPECT_FALSE(list.test.store->limitFilterActive()) << "dismissing while filtering turns the filter off";
    EXPECT_EQ(list.budget.listColumn().notice, 0);

    // Made with the same arguments as the first stall, so only the card it stands on makes it new.
    // The dismissed stall of s1 is counted again, which gives 2.
    list.card("s2", "api").limitStall =
        LimitStall::make("rate_limit", "limit hit", std::nullopt, list.test.now, LimitStall::Source::transcript);
    list.settle();
    EXPECT_EQ(list.controller.limitNoticeCount(), 2) << "a new stall brings the notice back with every stall";
}

TEST_F(SessionListControllerTest, theUsageHeightGoesToTheListsOwnBudgetWhenItHasNone) {
    // Declared first so that it is destroyed last: the store and the controller read the settings
    // for as long as they live.
    TemporarySettings settings;
    AppStateTestStore test;
    // Set up by hand because the usual test store brings its own budget, and this test needs a
    // controller that was given none.
    SessionListController controller;
    controller.setStore(&test.appState());
    controller.reportUsageNaturalHeight(120.3, 2);
    // Rounded up at scale 2: 120.3 * 2 = 240.6, up to 241, and 241 / 2 = 120.5.
    EXPECT_EQ(controller.usageBudget().usageNaturalHeight(), 120.5);

    PanelHeightBudget budget(900.0, 0);
    controller.setBudgetObject(&budget);
    controller.reportUsageNaturalHeight(80, 2);
    EXPECT_EQ(budget.usageNaturalHeight(), 80);
    // The budget is read straight after the setting changes, with no settle and no new report in
    // between, so the height reported earlier must drop to 0 at once.
    SettingsStore::defaults()->set(false, "showUsageStats");
    EXPECT_EQ(budget.usageNaturalHeight(), 0) << "usage turned off zeroes the reported height";
}

namespace {

// Gives the plate's cards in drawn order. rowKeys() covers just the rows below the plate, so the
// two together show where a card stands.
std::vector<std::string> plateIds(SessionListTestStore& list) {
    std::vector<std::string> ids;
    for (const ListRowContent& row : list.controller.plateRows()->contents()) ids.push_back(row.row.sessionId);
    return ids;
}

} // namespace

TEST_F(SessionListControllerTest, anAnsweredCardKeepsItsPlateSeatWhileItCoolsEvenWhereARuleWouldHideIt) {
    SessionListTestStore list;
    // The test store starts with reduced motion, under which an answered card leaves at once.
    // Cooling needs it switched off.
    list.reduceMotion = false;
    list.card("a1", "api");
    list.card("first", "web");
    list.card("second", "web");
    list.card("w1", "web");
    // The web folder is hidden; a card that asks is drawn all the same.
    SettingsStore::defaults()->set(std::string("web"), "hiddenSessionCwdPatterns");
    const TimePoint start = list.test.now;
    list.setStatuses({{"first", AgentActivity::needsInput}}, start);
    // The five seconds between the asks fix the order on the plate: the longest waiting card comes
    // first.
    list.setStatuses({{"second", AgentActivity::needsInput}}, addingSeconds(start, 5));
    ASSERT_EQ(plateIds(list), (Keys{"first", "second"}));
    const Keys rows = list.rowKeys();
    ASSERT_EQ(rows, (Keys{"h:api", "c:a1"}));

    // Answered: the card works again and its status date is new.
    list.setStatuses({{"first", AgentActivity::working}}, addingSeconds(start, 10));
    EXPECT_TRUE(list.resolution.isCooling("first"));
    // While it cools, the card is exempt from the hidden-folder rule. Otherwise it would vanish
    // the moment it was answered.
    EXPECT_FALSE(list.test.store->cardIdSets().hiddenSessionIds().contains("first"));
    // By its live date of 10 seconds "first" would fall behind "second" at 5. The order holds
    // because the plate sorts by the snapshot kept from the ask, dated 0.
    EXPECT_EQ(plateIds(list), (Keys{"first", "second"})) << "ordered by the snapshot it asked with";
    EXPECT_EQ(list.rowKeys(), rows) << "not in its group while it is on the plate";
    EXPECT_EQ(list.controller.plateCount(), 2);
    EXPECT_EQ(list.controller.plateRows()->contents().front().detail, "Needs you") << "read from its frozen snapshot";

    const std::int64_t before = list.controller.rebuildCount();
    list.afterGlowClock.advanceTo(0);
    list.settle();
    // Warmth is already 0 at the first tick while the seat is still kept, so warmth alone does not
    // tell when a card leaves the plate.
    EXPECT_EQ(list.resolution.warmth("first"), 0.0);
    const QVariantMap look = list.controller.plateCooling().value("first").toMap();
    EXPECT_EQ(look.value("opacity").toDouble(), 0.5);
    // A cooling card is dimmed and passes the pointer by, since its question has been answered and
    // must not be answered again.
    EXPECT_FALSE(look.value("takesPointer").toBool());
    EXPECT_FALSE(list.controller.plateCooling().contains("second")) << "a live ask is drawn as it is";
    EXPECT_EQ(list.controller.rebuildCount(), before + 1) << "the cooling redraws the list";
    EXPECT_EQ(plateIds(list), (Keys{"first", "second"}));

    // The seat is given up at 0.3 seconds. From then on the ordinary rules apply to the card
    // again, including the hidden folder.
    list.afterGlowClock.advanceTo(0.3);
    list.settle();
    EXPECT_EQ(plateIds(list), (Keys{"second"}));
    EXPECT_TRUE(list.test.store->cardIdSets().hiddenSessionIds().contains("first")) << "hidden again once the glow is gone";
    // The hold exists to keep an emptied plate from collapsing at once. With "second" still seated
    // there is nothing to hold.
    EXPECT_FALSE(list.resolution.plateHeld()) << "the other ask still stands";

    // An archived card stays hidden, glow or not.
    list.setStatuses({{"second", AgentActivity::idle}}, addingSeconds(start, 20));
    ASSERT_TRUE(list.resolution.isCooling("second"));
    EXPECT_FALSE(list.test.store->cardIdSets().hiddenSessionIds().contains("second"));
    // Archived while the glow still runs, and read back without a settle. Archiving outranks the
    // cooling exemption that holds against the folder rule.
    list.test.store->sessions().at("second").archived = true;
    EXPECT_TRUE(list.test.store->cardIdSets().hiddenSessionIds().contains("second"));
}

TEST_F(SessionListControllerTest, theEmptiedPlateIsHeldInPlaceThenReleasedUnderItsClip) {
    SessionListTestStore list;
    list.reduceMotion = false;
    list.card("a1", "api");
    list.card("ask", "api");
    const TimePoint start = list.test.now;
    list.askAndAnswer("ask", start);
    ASSERT_EQ(plateIds(list), (Keys{"ask"}));

    // A plate with a count of 0 is the state under test: the seat is gone but the space is kept.
    // Releasing marks the stretch in which that space closes.
    struct Step {
        double at;
        bool hasPlate;
        int plateCount;
        bool releasing;
    };
    // Dropped at 0.3 s with nothing else asking: held for 0.4 s, then released over 0.22 s.
    for (const Step& step : std::vector<Step>{{0.29, true, 1, false},
                                              {0.3, true, 0, false},
                                              {0.69, true, 0, false},
                                              {0.7, true, 0, true},
                                              {0.92, false, 0, false}}) {
        // Names the moment in a failure message, since all steps share the same three checks.
        SCOPED_TRACE(step.at);
        list.afterGlowClock.advanceTo(step.at);
        list.settle();
        EXPECT_EQ(list.controller.hasPlate(), step.hasPlate);
        EXPECT_EQ(list.controller.plateCount(), step.plateCount);
        EXPECT_EQ(list.controller.plateReleasing(), step.releasing);
    }
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:ask", "c:a1"})) << "back in its group, the working card first";

    // A new ask while the plate is held clears the hold at once.
    list.askAndAnswer("ask", addingSeconds(start, 2));
    // The clock runs on from 0.92 and is not reset. The second glow has then lasted 0.38 seconds,
    // past the drop at 0.3 and before the release at 0.7, so the plate is held.
    list.afterGlowClock.advanceTo(1.3);
    list.settle();
    ASSERT_TRUE(list.resolution.plateHeld());
    list.setStatuses({{"a1", AgentActivity::needsInput}}, addingSeconds(start, 4));
    // No clock step comes between the new ask and this check, so the ask itself ends the hold and
    // takes the plate.
    EXPECT_FALSE(list.resolution.plateHeld());
    EXPECT_EQ(plateIds(list), (Keys{"a1"}));
}

TEST_F(SessionListControllerTest, withReducedMotionAnAnsweredCardLeavesThePlateAtOnce) {
    SessionListTestStore list;
    list.card("ask", "api");
    // The clock is not advanced here: with reduced motion there is no cooling to wait for, and the
    // card is back in its group straight away.
    list.askAndAnswer("ask", list.test.now);
    EXPECT_FALSE(list.controller.hasPlate());
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:ask"}));
}

TEST_F(SessionListControllerTest, aSessionTurningDoneLandsInTheJustDoneBlockAndGoesBackWhenItWorksAgain) {
    SessionListTestStore list;
    AppState& store = list.test.appState();
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("w1", "web");
    // Gives the store a derived state in which w1 is not done, so that the next refresh sees it
    // turn done.
    store.refreshDerivedState(list.test.now);
    list.settle();
    ASSERT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2", "h:web", "c:w1"}));

    // The surface was not set to the session list here, so the card goes straight to the block.
    // The next test shows the list first, and there the card is held in its group.
    store.sessions().at("w1").manuallyDone = true;
    store.refreshDerivedState(list.test.now);
    list.settle();
    const std::string block = "j:" + std::string(SessionListView::justDoneLabel);
    EXPECT_EQ(list.rowKeys(), (Keys{block, "c:w1", "h:api", "c:a1", "c:a2"})) << "its emptied group goes";
    const std::optional<SessionCardPresentation::Placement> placed = list.controller.cardPlacement("w1");
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->onJustDonePlate);
    EXPECT_TRUE(placed->isJustDone);
    // The token counts done moments, and this is the card's first.
    EXPECT_EQ(placed->doneMomentToken, 1);
    EXPECT_FALSE(list.controller.cardPlacement("a1")->onJustDonePlate);

    // Taking the mark away restores the original order exactly, including the "web" header that
    // had gone with its last card.
    store.sessions().at("w1").manuallyDone = false;
    store.refreshDerivedState(list.test.now);
    list.settle();
    EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2", "h:web", "c:w1"}));
}

TEST_F(SessionListControllerTest, movingAHeldCardOrDraggingItAnywhereEndsItsJustDoneHold) {
    // Three ways for the user to take hold of the card, including two that leave it where it was.
    // The last two of the drag's numbers are the pointer's present position, the two before them
    // where it started.
    const std::vector<std::pair<std::string, std::function<void(SessionListDragController&)>>> gestures{
        {"one step up", [](SessionListDragController& drag) { drag.moveCard("a2", "api", -1); }},
        {"a drag dropped where it started",
         [](SessionListDragController& drag) {
             // The pointer moves just 2 down, from 150 to 152, so the card is dropped in the place
             // it came from.
             drag.cardDragChanged("a2", "api", false, 10, 150, 10, 152);
             drag.cardDragEnded("a2");
         }},
        {"a drag called off",
         [](SessionListDragController& drag) {
             // A longer pull of 40 that is then cancelled. The hold ends although no new order
             // results.
             drag.cardDragChanged("a2", "api", false, 10, 150, 10, 190);
             drag.cancelCardDrag();
         }},
    };
    for (const auto& [gesture, perform] : gestures) {
        SCOPED_TRACE(gesture);
        SessionListTestStore list;
        AppState& store = list.test.appState();
        std::vector<std::function<void()>> momentEnds;
        // Collects the callbacks instead of starting timers, so the test decides when the moment
        // ends and needs no waiting.
        store.justDoneCards().justDoneHoldSchedule = [&](double, std::function<void()> work) { momentEnds.push_back(std::move(work)); };
        list.card("a1", "api");
        list.card("a2", "api");
        store.refreshDerivedState(list.test.now);
        // With the list on screen, a card that turns done is held where the user sees it instead
        // of jumping to the block.
        store.setSurface(IslandSurface::sessionList());
        list.settle();
        store.sessions().at("a2").manuallyDone = true;
        store.refreshDerivedState(list.test.now);
        list.settle();
        ASSERT_TRUE(store.justDoneCards().justDone().holds().contains("a2"));
        EXPECT_EQ(list.rowKeys(), (Keys{"h:api", "c:a1", "c:a2"})) << "held where it was drawn";
        // The frames put a1 at 40 to 120 and a2 at 126 to 206, so the drags starting at y 150
        // begin on a2.
        list.controller.reportCardFrame("a1", 0, 40, 600, 80);
        list.controller.reportCardFrame("a2", 0, 126, 600, 80);

        perform(*list.controller.drag());
        // Read right after the gesture without a settle: the hold must be gone before any
        // scheduled end can act on it.
        EXPECT_TRUE(store.justDoneCards().justDone().holds().empty());
        // Runs the ends that were scheduled before the gesture. A hold that had survived would now
        // move the card to the block, away from where the user left it.
        for (const auto& end : momentEnds) end();
        EXPECT_TRUE(store.justDoneCards().justDone().seatIds().empty()) << "the user took it in hand; its moment's end seats nothing";
    }
}
