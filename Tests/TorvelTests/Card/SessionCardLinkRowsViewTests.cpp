/*
 * Draws session cards offscreen and checks their hints on where to answer, their folder doors, the
 * cross that dismisses an ask, and the pin. A test fills the store with records, sets the session
 * map again, builds a model and view through show(), and then looks items up by name to read their
 * visibility, text or position. Clicks pass through the view, and their effect is read from the
 * store or from the recording opener. An empty list of jump failures is used as the sign that a
 * button's click did not also reach the card.
 */
#include "Torvel/Card/FolderOpener.h"
#include "Torvel/Card/Views/GlyphSeatLook.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/Placement.h"
#include "Torvel/Store/Records/JumpRecords.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include "Support/TemporaryFolder.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::findItem;
using testing::textOf;
using testing::ViewHost;

// Keeps each requested folder in order instead of opening it, so a test can count the requests and
// compare their paths.
class RecordingOpener final : public FolderOpener {
public:
    std::vector<QUrl> opened;
    void openDirectory(const QUrl& directory) override { opened.push_back(directory); }
};

// The agent-list caption, the folder doors, the needs-you cross and the pin seat of cards drawn
// offscreen.
class SessionCardLinkRowViews : public testing::ChromeViewTest {
protected:
    std::unique_ptr<ViewHost> show(const std::string& id, SessionCardPresentation::Placement placement = {}) {
        // Tests reach the model of the latest show() call through models.back(), so showing
        // another card changes which model they address.
        models.push_back(std::make_unique<SessionCardModel>(appState, id, placement));
        // The model only borrows the opener. It is declared before models in the fixture, so it
        // outlives them.
        models.back()->folderOpener = &opener;
        return std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(models.back().get())}}, QSize());
    }

    // An absent item fails the test but does not stop it, and null is returned. Callers that use
    // the result at once rely on the item being there.
    static QQuickItem* required(const ViewHost& host, const char* name) {
        QQuickItem* found = host.item(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Expecting false here still demands that the item exists, because required() fails the test
    // when it does not. An item that may be absent altogether needs host.item() instead.
    static bool shows(const ViewHost& host, const char* name) {
        QQuickItem* found = required(host, name);
        return found && found->isVisible();
    }

    // Sets the state in which the caption is expected: list only, needing input, and waiting in
    // the agent list. The reference lets a caller alter one of these and see what the card does.
    SessionSnapshot& listOnly(const std::string& id) {
        SessionSnapshot& card = fixture.addCard(id);
        card.claudeAgentListOnly = true;
        card.status = AgentActivity::needsInput;
        card.claudeAgentListActivity = ClaudeAgentList::Activity::waiting;
        return card;
    }

    // Raises the ask through the store's own request handler, so there is a held permission as
    // well as a status. For "ask" the connection name is "conn:ask".
    void hold(const std::string& id) {
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest", {{"session_id", id},
                                                                                     {"tool_name", "Bash"},
                                                                                     {"tool_input", {{"command", "ls"}}}}),
                                      "conn:" + id, fixture.slot(id));
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    RecordingOpener opener;
    std::vector<std::unique_ptr<SessionCardModel>> models;
};

TEST_F(SessionCardLinkRowViews, aListOnlyWaitShowsItsCaptionUnderTheIdentityRowAndWhereToAnswer) {
    listOnly("front");
    // From here on, each list-only card differs from "front" in one respect, which ties a changed
    // result to a single cause.
    listOnly("background").claudeAgentListBackground = true;
    listOnly("working").status = AgentActivity::working;
    listOnly("answered").openPrompts.push_back(OpenPrompt{});
    fixture.addCard("plain").status = AgentActivity::needsInput;
    // The records were edited in place through references, so the map is set again for the store
    // to take the edits in as a change.
    store.setSessions(store.sessionMap());

    const struct {
        const char* id;
        bool caption;
        QString hint;  // empty: no hint row
    } cases[] = {
        {"front", true, QStringLiteral("Answer in Claude Code")},
        {"background", true, QStringLiteral("In Claude Code's agent view")},
        {"working", false, QString()},
        {"answered", false, QString()},  // the app holds the ask itself
        {"plain", false, QString()},
    };
    for (const auto& c : cases) {
        const auto host = show(c.id);
        EXPECT_EQ(shows(*host, "agentListCaption"), c.caption) << c.id;
        if (c.caption) {
            EXPECT_EQ(textOf(required(*host, "agentListCaption")), QStringLiteral("Check Claude Code"));
        }
        EXPECT_EQ(shows(*host, "agentListAnswerHint"), !c.hint.isEmpty()) << c.id;
        if (!c.hint.isEmpty()) {
            EXPECT_EQ(textOf(required(*host, "agentListAnswerHint")), c.hint) << c.id;
            // Row 2 sits right under the identity row, its hint under the caption.
            const double identityBottom = required(*host, "identityRow")->mapToScene({0, 0}).y() +
                                          required(*host, "identityRow")->height();
            // The items can have different parents, so their positions are compared in scene
            // coordinates.
            const double captionTop = required(*host, "agentListCaption")->mapToScene({0, 0}).y();
            // The caption may begin exactly where the identity row ends, whereas the hint has to
            // begin strictly below the caption's top.
            EXPECT_GE(captionTop, identityBottom) << c.id;
            EXPECT_GT(required(*host, "agentListAnswerHint")->mapToScene({0, 0}).y(), captionTop) << c.id;
        }
    }
}

TEST_F(SessionCardLinkRowViews, aCardWaitingOnAChildTasksAskSaysWhereToAnswerIt) {
    const auto waitingOn = [&](const std::string& id, PromptOrigin origin) {
        SessionSnapshot& card = fixture.addCard(id);
        card.source = "claude";
        card.status = AgentActivity::needsInput;
        // Both cards get the same prompt id and kind; only the origin differs, so the origin alone
        // decides whether the hint appears.
        card.openPrompts.push_back(OpenPrompt{"child-task:job", PromptKind::question, origin, fixture.now});
    };
    waitingOn("child", PromptOrigin::childTask);
    waitingOn("own", PromptOrigin::socket);
    store.setSessions(store.sessionMap());
    EXPECT_EQ(store.claudeChildTasks().childTaskWaitHintKey("own"), std::nullopt) << "its own ask has no such hint";

    const auto host = show("child");
    ASSERT_TRUE(shows(*host, "childTaskLine"));
    ASSERT_TRUE(shows(*host, "childTaskWaitHint"));
    EXPECT_EQ(textOf(required(*host, "childTaskWaitHint")), QStringLiteral("Press ← in Claude Code"));
    // The temporary view lives until the end of the full expression, which is long enough for the
    // check.
    EXPECT_FALSE(shows(*show("own"), "childTaskWaitHint"));
}

TEST_F(SessionCardLinkRowViews, aCoworkTaskOpensItsFirstFolderFromTheLinkRowUnlessItAsks) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("Reports"));
    std::filesystem::create_directories(folder.file("Notes"));
    const auto task = [&](const std::string& id, AgentActivity status, std::vector<std::string> folders) -> SessionSnapshot& {
        SessionSnapshot& card = fixture.addCard(id);
        card.source = "cowork";
        card.status = status;
        card.coworkFolderPaths = std::move(folders);
        return card;
    };
    // Blank entries are passed over: of "   ", Reports, "" and Notes, the first usable folder is
    // Reports. The door opens that one, and the tooltip names both Reports and Notes.
    task("open", AgentActivity::idle, {"   ", folder.file("Reports"), "", folder.file("Notes")});
    task("asking", AgentActivity::needsInput, {folder.file("Reports")});
    task("blank", AgentActivity::idle, {"", "  "});
    task("gone", AgentActivity::idle, {folder.file("Moved")});
    // Has a usable folder but not the cowork source, so the path alone does not bring up the row.
    fixture.addCard("terminal").coworkFolderPaths = {folder.file("Reports")};
    store.setSessions(store.sessionMap());

    const auto open = show("open");
    ASSERT_TRUE(shows(*open, "coworkFolderRow"));
    QQuickItem* door = required(*open, "coworkFolderDoor");
    EXPECT_EQ(textOf(required(*open, "coworkFolderLabel")), QStringLiteral("Open folder"));
    EXPECT_EQ(door->property("spokenLabel").toString(), QStringLiteral("Open folder Reports"));
    EXPECT_EQ(door->property("tooltip").toString(),
              QString::fromStdString("Open " + folder.file("Reports") + "\n" + folder.file("Notes")));
    open->click(door);
    open->settle();
    ASSERT_EQ(opener.opened.size(), 1u);
    // The expected path is canonical, with links resolved, and ends in a slash. A plain comparison
    // with the folder's path could fail where the temporary folder lies behind a link.
    EXPECT_EQ(opener.opened[0].toLocalFile(),
              QString::fromStdString(std::filesystem::canonical(folder.file("Reports")).string() + "/"));
    EXPECT_TRUE(store.jumpRecords().failures().empty()) << "the door's click is not a tap on the card";

    // Each of these fails one condition: "asking" needs input, "blank" has no usable path, and
    // "terminal" has a different source.
    for (const char* id : {"asking", "blank", "terminal"}) {
        const auto host = show(id);
        EXPECT_FALSE(shows(*host, "coworkFolderRow")) << id;
    }

    const auto gone = show("gone");
    ASSERT_TRUE(shows(*gone, "coworkFolderRow")) << "a folder that was moved keeps its door";
    gone->click(required(*gone, "coworkFolderDoor"));
    // The count is still the 1 from the Reports click, so this click added nothing.
    EXPECT_EQ(opener.opened.size(), 1u) << "nothing is opened for a folder that is not there";
}

TEST_F(SessionCardLinkRowViews, theNeedsYouCrossTakesTheThirdSeatWhileTheSessionWaitsAndLetsItGo) {
    fixture.addCard("ask");
    hold("ask");
    // Confirms that the held request itself moved the card to needsInput, since the test never
    // sets that status.
    ASSERT_EQ(store.sessionMap().at("ask").status, AgentActivity::needsInput);
    fixture.addCard("resting").status = AgentActivity::idle;
    store.setSessions(store.sessionMap());

    const auto resting = show("resting");
    resting->settle();
    EXPECT_FALSE(shows(*resting, "dismissNeedsYouButton"));
    EXPECT_TRUE(shows(*resting, "archiveSessionButton"));

    const auto ask = show("ask");
    QQuickItem* seat = required(*ask, "stateSeat");
    QQuickItem* cross = required(*ask, "dismissNeedsYouButton");
    EXPECT_FALSE(shows(*ask, "archiveSessionButton"));
    EXPECT_FALSE(shows(*ask, "removeReminder"));
    EXPECT_DOUBLE_EQ(seat->width(), 16);

    // The pixels of the third seat in the cross's ink: none while the card rests, so a card that
    // needs the user shows no cross until the pointer comes.
    const auto crossInk = [&](const QString& artefact) {
        const QImage image = ask->grab(artefact);
        // Rounded outwards to whole pixels. The scene position is used directly as the image
        // position.
        const QRect area = seat->mapRectToScene(QRectF(0, 0, seat->width(), seat->height())).toAlignedRect();
        int inked = 0;
        // QRect's bottom() and right() are inclusive, hence <=. A 16 wide seat starting at x 100
        // has right() 115. The clamps keep the reads inside the image.
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                inked += testing::near(image.pixelColor(x, y), testing::qColor(TorvelTheme::textSecondary), 40) ? 1 : 0;
        return inked;
    };
    ask->unhover();
    // The ask card was shown last, so models.back() is its model.
    ASSERT_FALSE(models.back()->hovered());
    EXPECT_EQ(crossInk(QStringLiteral("card-needs-you-not-hovered")), 0);
    EXPECT_FALSE(findItem(cross, QStringLiteral("dismissCross"))->isVisible());

    // Hover is set on the model, so the test does not depend on where the pointer is.
    models.back()->setHovered(true);
    ask->settle();
    EXPECT_TRUE(findItem(cross, QStringLiteral("dismissCross"))->isVisible());
    EXPECT_GT(crossInk(QStringLiteral("card-needs-you-hovered")), 4);
    EXPECT_DOUBLE_EQ(seat->width(), 16) << "the run never shifts";

    ask->click(cross);
    ask->settle();
    EXPECT_NE(store.sessionMap().at("ask").status, AgentActivity::needsInput);
    EXPECT_TRUE(store.permissions().empty()) << "the held ask is let go";
    EXPECT_TRUE(store.jumpRecords().failures().empty()) << "the cross's click is not a tap on the card";
    // The cross is hidden and not removed, so the pointer taken before the click can still be
    // read.
    EXPECT_FALSE(cross->isVisible());
    EXPECT_TRUE(shows(*ask, "archiveSessionButton"));
}

TEST_F(SessionCardLinkRowViews, theRailsFolderDoorOpensALocalSessionsFolderAtTheFootOrAtTheTopWhileAsking) {
    testing::TemporaryFolder folder;
    const std::string project = folder.file("project");
    std::filesystem::create_directories(project);
    fixture.addCard("resting").cwd = project;
    fixture.addCard("asking").cwd = project;
    hold("asking");
    // An empty path and an unset one are separate cases, and neither gets a door.
    fixture.addCard("blank").cwd = "";
    fixture.addCard("nowhere").cwd.reset();
    SessionSnapshot& remote = fixture.addCard("remote");
    remote.cwd = project;
    // The folder exists on this machine too, so it is the host id that has to keep the door away.
    remote.remoteHostId = "host-1";
    SessionSnapshot& cowork = fixture.addCard("cowork");
    cowork.cwd = project;
    cowork.source = "cowork";
    store.setSessions(store.sessionMap());

    const auto resting = show("resting");
    QQuickItem* seat = required(*resting, "railFolderDoorSeat");
    QQuickItem* door = required(*resting, "terminalFolderDoor");
    QQuickItem* lane = required(*resting, "contentLane");
    ASSERT_TRUE(door->isVisible());
    EXPECT_EQ(door->property("text").toString(), QString::fromStdString("Open " + project));
    EXPECT_DOUBLE_EQ(seat->width(), 22);
    EXPECT_DOUBLE_EQ(seat->height(), 20);
    // Measured inside the content lane: at the foot, top plus height equals the lane's height, so
    // a 20 high seat in a 100 high lane would start at 80.
    EXPECT_DOUBLE_EQ(seat->mapToItem(lane, {0, 0}).y() + seat->height(), lane->height()) << "at rest at the rail's foot";
    EXPECT_DOUBLE_EQ(seat->mapToItem(lane, {0, 0}).x() + seat->width(), lane->width());

    // The pointer over the seat lights the mark on a key-cap plate the size of the seat, at once.
    EXPECT_FALSE(required(*resting, "terminalFolderKey")->isVisible());
    resting->hover(door);
    EXPECT_TRUE(required(*resting, "terminalFolderKey")->isVisible());
    EXPECT_TRUE(required(*resting, "terminalFolderMark")->property("lit").toBool());
    EXPECT_DOUBLE_EQ(required(*resting, "terminalFolderKey")->height(), 20);
    resting->grab(QStringLiteral("card-terminal-folder-door-hovered"));

    resting->click(door);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].toLocalFile(), QString::fromStdString(std::filesystem::canonical(project).string() + "/"));
    EXPECT_TRUE(store.jumpRecords().failures().empty()) << "the door's click is not a tap on the card";

    const auto asking = show("asking");
    QQuickItem* askSeat = required(*asking, "railFolderDoorSeat");
    EXPECT_TRUE(required(*asking, "terminalFolderDoor")->isVisible());
    // The same seat now starts at the lane's top edge.
    EXPECT_DOUBLE_EQ(askSeat->mapToItem(required(*asking, "contentLane"), {0, 0}).y(), 0) << "the top seat while asking";
    EXPECT_FALSE(required(*asking, "doneTickButton")->isVisible());

    for (const char* id : {"blank", "nowhere", "remote", "cowork"}) {
        const auto host = show(id);
        EXPECT_FALSE(shows(*host, "terminalFolderDoor")) << id;
        // Only the door is hidden. The seat keeps its full width, so the content beside it is laid
        // out as on cards that have a door.
        EXPECT_DOUBLE_EQ(required(*host, "railFolderDoorSeat")->width(), 22) << id << ": the seat keeps its place";
    }
}

TEST_F(SessionCardLinkRowViews, thePinSeatTogglesTheCardsPinKeyAndStaysAnEmptySquareWithoutOne) {
    fixture.addCard("keyed").status = AgentActivity::idle;
    fixture.addCard("keyless").status = AgentActivity::idle;
    store.setSessions(store.sessionMap());

    SessionCardPresentation::Placement keyed;
    // The pin is stored under this key and not under the session id, which is why the list below
    // holds "pin:keyed".
    keyed.pinKey = "pin:keyed";
    const auto host = show("keyed", keyed);
    QQuickItem* pin = required(*host, "pinButton");
    // Reads the store anew on each call, so the same helper serves before and after a click.
    const auto pins = [&] { return store.panelArrangement().panelPins().pinnedSessions; };
    models.back()->setHovered(false);
    host->settle();
    ASSERT_TRUE(pin->isVisible()) << "always visible, resting while the card is not hovered";
    EXPECT_EQ(pin->property("symbol").toString(), QStringLiteral("pin"));
    EXPECT_EQ(pin->property("look").value<GlyphSeatLook>().content, QStringLiteral("resting"));

    host->click(pin);
    EXPECT_EQ(pins(), std::vector<std::string>{"pin:keyed"});
    EXPECT_EQ(pin->property("symbol").toString(), QStringLiteral("pin.fill")) << "the seat follows the pins";
    EXPECT_EQ(pin->property("spokenLabel").toString(), QStringLiteral("Unpin"));
    EXPECT_TRUE(store.jumpRecords().failures().empty()) << "the pin's click is not a tap on the card";
    host->click(pin);
    EXPECT_TRUE(pins().empty());

    // Shown with a default placement, which carries no pin key.
    const auto keyless = show("keyless");
    QQuickItem* seat = required(*keyless, "pinSeat");
    EXPECT_FALSE(shows(*keyless, "pinButton"));
    EXPECT_DOUBLE_EQ(seat->width(), 16);
    // Equal widths show that the empty square takes the same room as the button, so the controls
    // line up from card to card.
    EXPECT_DOUBLE_EQ(required(*keyless, "controlRun")->width(), required(*host, "controlRun")->width())
        << "the run ends with the same square";
}

} // namespace
} // namespace torvel
