/*
 * Loads the Codex trust QML views offscreen and checks what they show for a given state. The
 * prompt tests pass style and presentation straight in as properties, while the section tests put
 * a CodexHookTrustModel over fakes and pump its reads and main-thread work by hand before looking
 * at the view. A wording object that returns bracketed keys replaces real text, so the
 * expectations name keys and not sentences. The fixture holds one host at a time, and its lookup
 * helpers read whichever view was loaded last.
 */
#include "Support/QuickViewHost.h"
#include "Support/FakeTrustRPC.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelTests/Codex/CodexTrustTestServices.h"

#include <QAccessible>
#include <QObject>

#include <gtest/gtest.h>

namespace torvel {

namespace {

// The views' wording: each key in angle brackets.
class Wording : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets QML call this through the plain QObject pointer the views are given. The
    // key "codex_trust_title" comes back as "<codex_trust_title>", so text that did not come
    // through the wording fails the comparison.
    Q_INVOKABLE QString text(const QString& key) const { return QStringLiteral("<") + key + QStringLiteral(">"); }
};

// The wording is declared before the host because members are destroyed in reverse order: the view
// goes first and never outlives the object its bindings call.
struct CodexTrustViews : ::testing::Test {
    Wording wording;
    std::unique_ptr<testing::QuickViewHost> host;

    // Every call builds a new view and then destroys the previous one, so item pointers taken
    // before a call must not be used after it.
    void showPrompt(const QString& style, const QString& presentation, bool failed, const QString& note = {}) {
        host = std::make_unique<testing::QuickViewHost>(
            QStringLiteral("Torvel.SettingsUI"), QStringLiteral("CodexTrustPromptView.qml"),
            QVariantMap{{"style", style}, {"presentation", presentation}, {"failed", failed}, {"failureNote", note},
                        {"wording", QVariant::fromValue(static_cast<QObject*>(&wording))}, {"width", 320}},
            QColor(0x1C, 0x1D, 0x21));
    }
    // A missing item and a hidden one both give false. isVisible also takes the parents into
    // account, so an item inside a hidden group counts as not shown.
    bool shown(const char* name) const {
        QQuickItem* found = host->item(name);
        return found && found->isVisible();
    }
    // The item must exist, since the lookup result is dereferenced directly. It need not be
    // visible: a hidden item still has its text.
    QString textOf(const char* name) const { return host->item(name)->property("text").toString(); }
    QColor colorOf(const char* name) const { return host->item(name)->property("color").value<QColor>(); }
};

} // namespace

TEST_F(CodexTrustViews, thePromptShowsItsLinesAndButtonsInThePanelLook) {
    // The prompt has failed but the note is left empty, so the note's line has to stay hidden
    // while everything else shows.
    showPrompt("panel", "prompt", true);
    EXPECT_EQ(textOf("codexTrustTitle"), "<codex_trust_title>");
    EXPECT_TRUE(shown("codexTrustDescription"));
    EXPECT_TRUE(shown("codexTrustScope"));
    EXPECT_FALSE(shown("codexTrustFailureNote")) << "no note to show";
    EXPECT_TRUE(shown("codexTrustSteps"));
    EXPECT_TRUE(shown("codexTrustNoHooks"));
    EXPECT_EQ(colorOf("codexTrustTitle"), QColor(0xED, 0xEE, 0xF1));
    EXPECT_EQ(colorOf("codexTrustDescription"), QColor(0xA6, 0xAC, 0xB8));
    EXPECT_EQ(colorOf("codexTrustSteps"), QColor(0xA6, 0xAC, 0xB8));

    QQuickItem* notNow = host->item("codexTrustNotNow");
    QQuickItem* allow = host->item("codexTrustAllow");
    ASSERT_TRUE(notNow && allow);
    // Scene coordinates make the two positions comparable even if the buttons sit in different
    // parents.
    EXPECT_LT(notNow->mapToScene({0, 0}).x(), allow->mapToScene({0, 0}).x()) << "Not now, then Allow";
    EXPECT_TRUE(shown("codexTrustAllowKey")) << "key caps in the panel";
    EXPECT_FALSE(shown("codexTrustAllowButton"));
    // The spoken name adds the prompt's title to the button's own label, so the button makes sense
    // when heard on its own.
    EXPECT_EQ(notNow->property("spokenName").toString(), "<codex_trust_not_now> · <codex_trust_title>");
    EXPECT_EQ(allow->property("spokenName").toString(), "<codex_trust_allow> · <codex_trust_title>");
    host->grab(QStringLiteral("CodexTrustPromptView-panel-failed"));

    // The same failed prompt in the other style, now with a note. notNow and allow belonged to the
    // view this call destroys.
    showPrompt("settings", "prompt", true, "Couldn't reach Codex.");
    EXPECT_EQ(textOf("codexTrustFailureNote"), "Couldn't reach Codex.");
    EXPECT_TRUE(shown("codexTrustAllowButton")) << "bordered buttons in the settings";
    EXPECT_FALSE(shown("codexTrustAllowKey"));
    EXPECT_EQ(host->item("codexTrustTitle")->property("font").value<QFont>().pixelSize(), 12);
    EXPECT_TRUE(host->item("codexTrustSteps")->property("font").value<QFont>().italic());
    host->grab(QStringLiteral("CodexTrustPromptView-settings-failed"));
}

TEST_F(CodexTrustViews, eachPresentationShowsItsOwnLine) {
    struct Case {
        const char* presentation;
        QString line;
        bool allowAgain;
    };
    // "declined" comes last on purpose: the checks after the loop look at the view that the final
    // round leaves in the host.
    for (const Case& c : {Case{"asking", "<codex_trust_asking>", false}, Case{"granted", "<codex_trust_done>", false},
                          Case{"declined", "<codex_trust_declined_note>", true}}) {
        showPrompt("settings", c.presentation, false);
        EXPECT_FALSE(shown("codexTrustTitle")) << c.presentation;
        EXPECT_EQ(textOf("codexTrustLine"), c.line) << c.presentation;
        EXPECT_EQ(shown("codexTrustAllowAgain"), c.allowAgain) << c.presentation;
    }
    EXPECT_TRUE(shown("codexTrustAllowAgainLink")) << "a link in the settings";
    EXPECT_EQ(host->item("codexTrustAllowAgain")->property("spokenName").toString(),
              "<codex_trust_allow_again> · <codex_trust_title>");
    showPrompt("panel", "declined", false);
    EXPECT_TRUE(shown("codexTrustAllowAgainKey")) << "a key cap in the panel, whatever the link flag";
    EXPECT_FALSE(shown("codexTrustAllowAgainLink"));
}

TEST_F(CodexTrustViews, theSectionJoinsTheStateLineWithThePrompt) {
    testing::CodexTrustTestServices fakes;
    CodexHookTrustDetection detection = CodexHookTrustDetection::placeholder(fakes.folder.path());
    detection.appInstalled = true;
    // One hook position with the key "k", the same key that show lists as pending when the state
    // waits for trust.
    detection.positions = {{"PreToolUse", "pre_tool_use", 0, 0, "k"}};
    // Builds a model in the given state and the section over it. The refresh and its read finish
    // before the view loads, so the first bindings already see the state. The caller must keep the
    // returned model, because the view only has a pointer to it.
    const auto show = [&](CodexHookTrustState state) {
        detection.state = state;
        detection.pendingKeys = state.waitsForTrust() ? std::vector<std::string>{"k"} : std::vector<std::string>{};
        // The detection is captured by value, so a later call that changes it does not alter what
        // an earlier read returns.
        fakes.read = [detection](const std::string&) { return detection; };
        auto model = std::make_unique<CodexHookTrustModel>(fakes.services());
        model->refresh();
        fakes.runReads();
        host = std::make_unique<testing::QuickViewHost>(
            QStringLiteral("Torvel.SettingsUI"), QStringLiteral("CodexHookTrustSection.qml"),
            QVariantMap{{"model", QVariant::fromValue(model.get())},
                        {"wording", QVariant::fromValue(static_cast<QObject*>(&wording))}, {"width", 320}},
            QColor(0xEC, 0xEC, 0xEC));
        return model;
    };

    auto off = show(CodexHookTrustState::featureOff());
    EXPECT_EQ(textOf("codexTrustStateLine"), "<codex_trust_state_feature_off>");
    EXPECT_FALSE(shown("codexTrustPrompt"));

    auto waiting = show(CodexHookTrustState::needsTrust(1));
    EXPECT_EQ(textOf("codexTrustStateLine"), "<codex_trust_state_waiting>");
    ASSERT_TRUE(shown("codexTrustPrompt"));
    EXPECT_LT(host->item("codexTrustStateLine")->mapToScene({0, 0}).y(), host->item("codexTrustPrompt")->mapToScene({0, 0}).y());
    host->grab(QStringLiteral("CodexHookTrustSection-waiting"));

    // Allow without a client fails with its note; with one that lists every hook trusted, the
    // prompt says "Connected" and the state line steps aside.
    host.reset();
    auto granting = show(CodexHookTrustState::needsTrust(1));
    // allow returns true even with no client connected. The failure only arrives through the main
    // queue, which is why the view says "asking" until the drain below.
    ASSERT_TRUE(granting->allow());
    host->settle();
    EXPECT_EQ(textOf("codexTrustLine"), "<codex_trust_asking>");
    fakes.main.drain();
    host->settle();
    EXPECT_TRUE(shown("codexTrustTitle"));
    EXPECT_EQ(textOf("codexTrustFailureNote"), "<codex_trust_failed_note>");

    const auto client = std::make_shared<testing::FakeTrustRPC>();
    granting->clientDidConnect(client);
    // This settles the request made on connecting, so that the next answer goes to the one allow
    // makes.
    client->answer(CodexAppServerError::notConnected());
    fakes.main.drain();
    ASSERT_TRUE(granting->allow());
    // The key is the hooks file's path followed by the event and two zeros, matching the position
    // set up at the top. The command comes from the detector itself, so the entry stays
    // recognisable if that command changes.
    JSON hook = {{"key", detection.hooksJSONPath + ":pre_tool_use:0:0"}, {"eventName", "preToolUse"}, {"handlerType", "command"},
                 {"command", CodexHookTrustDetector::expectedCommand()}, {"source", "user"},
                 {"sourcePath", detection.hooksJSONPath}, {"currentHash", "sha256:1"}, {"trustStatus", "trusted"}};
    // Builds {"data": [{"hooks": [hook]}]}: one group holding the one trusted hook.
    JSON group = JSON::object();
    group["hooks"] = JSON::array({hook});
    JSON listing = JSON::object();
    listing["data"] = JSON::array({group});
    client->answer(AnyCodableLike::from(listing));
    fakes.main.drain();
    host->settle();
    EXPECT_EQ(textOf("codexTrustLine"), "<codex_trust_done>");
    EXPECT_FALSE(shown("codexTrustStateLine")) << "only the prompt's own line while granted";
}

TEST_F(CodexTrustViews, theSectionDrawsNothingWithoutState) {
    testing::CodexTrustTestServices fakes;
    fakes.read = [](const std::string& home) {
        CodexHookTrustDetection detection = CodexHookTrustDetection::placeholder(home);
        detection.state = CodexHookTrustState::notInstalled();
        return detection;
    };
    CodexHookTrustModel model(fakes.services());
    model.refresh();
    fakes.runReads();
    host = std::make_unique<testing::QuickViewHost>(
        QStringLiteral("Torvel.SettingsUI"), QStringLiteral("CodexHookTrustSection.qml"),
        QVariantMap{{"model", QVariant::fromValue(&model)}, {"wording", QVariant::fromValue(static_cast<QObject*>(&wording))}},
        QColor(0xEC, 0xEC, 0xEC));
    // The root itself is invisible, and Qt Quick layouts skip such items, so the section leaves no
    // gap in its page.
    EXPECT_FALSE(host->root()->isVisible());
}

} // namespace torvel

#include "CodexTrustViewsTests.moc"
