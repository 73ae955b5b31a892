#include "Torvel/Card/FolderOpener.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/Store/AppState.h"

#include "Support/TemporaryFolder.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::findItem;
using testing::textOf;
using testing::ViewHost;

class RecordingOpener final : public FolderOpener {
public:
    std::vector<QUrl> opened;
    void openDirectory(const QUrl& directory) override { opened.push_back(directory); }
};

// The agent-list caption, the Cowork folder link and the needs-you cross of cards drawn offscreen.
class SessionCardLinkRowViews : public testing::ChromeViewTest {
protected:
    std::unique_ptr<ViewHost> show(const std::string& id, SessionCardPresentation::Placement placement = {}) {
        models.push_back(std::make_unique<SessionCardModel>(store, id, placement));
        models.back()->folderOpener = &opener;
        return std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(models.back().get())}}, QSize());
    }

    static QQuickItem* required(const ViewHost& host, const char* name) {
        QQuickItem* found = host.item(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static bool shows(const ViewHost& host, const char* name) {
        QQuickItem* found = required(host, name);
        return found && found->isVisible();
    }

    SessionSnapshot& listOnly(const std::string& id) {
        SessionSnapshot& card = fixture.addCard(id);
        card.claudeAgentListOnly = true;
        card.status = AgentActivity::needsInput;
        card.claudeAgentListActivity = ClaudeAgentList::Activity::waiting;
        return card;
    }

    void hold(const std::string& id) {
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest", {{"session_id", id},
                                                                                     {"tool_name", "Bash"},
                                                                                     {"tool_input", {{"command", "ls"}}}}),
                                      "conn:" + id, fixture.slot(id));
    }

    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    RecordingOpener opener;
    std::vector<std::unique_ptr<SessionCardModel>> models;
};

TEST_F(SessionCardLinkRowViews, aListOnlyWaitShowsItsCaptionUnderTheIdentityRowAndWhereToAnswer) {
    listOnly("front");
    listOnly("background").claudeAgentListBackground = true;
    listOnly("working").status = AgentActivity::working;
    listOnly("answered").openPrompts.push_back(OpenPrompt{});
    fixture.addCard("plain").status = AgentActivity::needsInput;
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
            const double captionTop = required(*host, "agentListCaption")->mapToScene({0, 0}).y();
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
        card.openPrompts.push_back(OpenPrompt{"child-task:job", PromptKind::question, origin, fixture.now});
    };
    waitingOn("child", PromptOrigin::childTask);
    waitingOn("own", PromptOrigin::socket);
    store.setSessions(store.sessionMap());
    EXPECT_EQ(store.childTaskWaitHintKey("own"), std::nullopt) << "its own ask has no such hint";

    const auto host = show("child");
    ASSERT_TRUE(shows(*host, "childTaskLine"));
    ASSERT_TRUE(shows(*host, "childTaskWaitHint"));
    EXPECT_EQ(textOf(required(*host, "childTaskWaitHint")), QStringLiteral("Press ← in Claude Code"));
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
    task("open", AgentActivity::idle, {"   ", folder.file("Reports"), "", folder.file("Notes")});
    task("asking", AgentActivity::needsInput, {folder.file("Reports")});
    task("blank", AgentActivity::idle, {"", "  "});
    task("gone", AgentActivity::idle, {folder.file("Moved")});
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
    EXPECT_EQ(opener.opened[0].toLocalFile(),
              QString::fromStdString(std::filesystem::canonical(folder.file("Reports")).string() + "/"));
    EXPECT_TRUE(store.jumpFailures().empty()) << "the door's click is not a tap on the card";

    for (const char* id : {"asking", "blank", "terminal"}) {
        const auto host = show(id);
        EXPECT_FALSE(shows(*host, "coworkFolderRow")) << id;
    }

    const auto gone = show("gone");
    ASSERT_TRUE(shows(*gone, "coworkFolderRow")) << "a folder that was moved keeps its door";
    gone->click(required(*gone, "coworkFolderDoor"));
    EXPECT_EQ(opener.opened.size(), 1u) << "nothing is opened for a folder that is not there";
}

TEST_F(SessionCardLinkRowViews, theNeedsYouCrossTakesTheThirdSeatWhileTheSessionWaitsAndLetsItGo) {
    fixture.addCard("ask");
    hold("ask");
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

    models.back()->setHovered(true);
    ask->settle();
    EXPECT_TRUE(findItem(cross, QStringLiteral("dismissCross"))->isVisible());
    EXPECT_DOUBLE_EQ(seat->width(), 16) << "the run never shifts";

    ask->click(cross);
    ask->settle();
    EXPECT_NE(store.sessionMap().at("ask").status, AgentActivity::needsInput);
    EXPECT_TRUE(store.permissions().empty()) << "the held ask is let go";
    EXPECT_TRUE(store.jumpFailures().empty()) << "the cross's click is not a tap on the card";
    EXPECT_FALSE(cross->isVisible());
    EXPECT_TRUE(shows(*ask, "archiveSessionButton"));
}

} // namespace
} // namespace torvel
