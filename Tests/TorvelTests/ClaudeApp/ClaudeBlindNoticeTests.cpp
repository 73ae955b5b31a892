// The notice that the Claude app's chat store cannot be read: its words in every table, its view
// offscreen, and the Accessibility hint's model.
#include "Torvel/ClaudeApp/ClaudeBlindNoticePlan.h"
#include "Torvel/ClaudeApp/ClaudechatAccessibilityHintModel.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "Support/TemporarySettings.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace torvel::testing;

TEST(ClaudeBlindNoticePlan, saysComputerInEveryLanguageAndSpeaksTitleAndSentenceAsOne) {
    const ClaudeBlindNoticePlan plan;
    const TextLookup english = textLookupIn("en");
    EXPECT_EQ(plan.title(english), "Skerrow can't see your Claude chats");
    EXPECT_EQ(plan.sentence(english),
              "Claude stopped saving its chat list on this computer. If you're signed in, quit Claude and open it again.");
    // The spoken text is composed from the two drawn ones, so a change to either wording carries
    // over to it.
    EXPECT_EQ(plan.spokenStatement(english), plan.title(english) + ". " + plan.sentence(english));
    EXPECT_EQ(plan.dismissLabel(english), "Hide this notice");
    for (const std::string_view code : L10n::languageCodes()) {
        const std::string language(code);
        const std::string sentence = plan.sentence(textLookupIn(language));
        // A case-sensitive substring search, so a word such as "MacBook" would fail it too.
        EXPECT_EQ(sentence.find("Mac"), std::string::npos) << language << ": " << sentence;
        // English is left out because it would be compared with itself. For the others, an equal
        // sentence would mean that the table has no wording of its own.
        if (language != "en") {
            EXPECT_NE(sentence, plan.sentence(english)) << language << " has its own words";
        }
    }
    EXPECT_EQ(plan.title(textLookupIn("tr")), "Skerrow, Claude sohbetlerini göremiyor");
    EXPECT_EQ(plan.title(textLookupIn("ja")), "Skerrow から Claude のチャットが見えません");
    // The argument is the hover state: full opacity under the pointer and 0.8 otherwise, the same
    // values the view test reads from the drawn cross.
    EXPECT_EQ(ClaudeBlindNoticePlan::closeOpacity(true), 1.0);
    EXPECT_EQ(ClaudeBlindNoticePlan::closeOpacity(false), 0.8);
}

using ClaudeBlindNoticeView = ChromeViewTest;

TEST_F(ClaudeBlindNoticeView, drawsOneLineOfTitleTwoOfSentenceOnTheWarmPlateAndDismissesOncePerClick) {
    // The box is kept narrow on purpose: at 300 wide the sentence needs more than two lines, which
    // the truncation checks below depend on.
    ViewHost host(QStringLiteral("ClaudeApp/ClaudeBlindNoticeBox.qml"), {}, QSize(300, 90));
    QQuickItem* title = host.item("claudeBlindTitle");
    QQuickItem* sentence = host.item("claudeBlindSentence");
    ASSERT_TRUE(title && sentence);
    EXPECT_EQ(textOf(title), QStringLiteral("Skerrow can't see your Claude chats"));
    EXPECT_EQ(title->property("maximumLineCount").toInt(), 1);
    EXPECT_EQ(title->property("elide").toInt(), Qt::ElideRight) << "elided at its tail";
    EXPECT_EQ(sentence->property("maximumLineCount").toInt(), 2);
    EXPECT_TRUE(sentence->property("truncated").toBool()) << "a narrow box cuts the sentence after two lines";
    // Together with the truncated flag this shows that the text fills both permitted lines before
    // it is cut.
    EXPECT_EQ(sentence->property("lineCount").toInt(), 2);

    QQuickItem* statement = host.item("claudeBlindStatement");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(statement);
    ASSERT_TRUE(spoken);
    // The accessible name holds the complete sentence although the drawn one is cut short, so a
    // screen reader loses nothing.
    EXPECT_EQ(spoken->text(QAccessible::Name),
              QStringLiteral("Skerrow can't see your Claude chats. Claude stopped saving its chat list on this computer. "
                             "If you're signed in, quit Claude and open it again."));
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(host.item("claudeBlindClose"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Hide this notice"));

    const QImage image = host.grab(QStringLiteral("ClaudeBlindNoticeBox"));
    // Samples a spot near the lower left corner. It is measured up from the root's actual height,
    // so it follows the box if its height changes.
    const QColor plate = image.pixelColor(QPoint(8, static_cast<int>(host.root()->height()) - 6));
    EXPECT_TRUE(near(plate, QColor(QStringLiteral("#231A0F")))) << describe(plate);
    QQuickItem* well = host.item("claudeBlindWell");
    EXPECT_DOUBLE_EQ(well->width(), 22);
    // The spot is given in the well's own coordinates and mapped to the scene, because the grabbed
    // image is addressed in scene pixels.
    const QPoint wellCorner = well->mapToScene(QPointF(4, 18)).toPoint();
    EXPECT_TRUE(near(image.pixelColor(wellCorner), QColor(QStringLiteral("#101318")), 6)) << describe(image.pixelColor(wellCorner));

    QQuickItem* cross = host.item("claudeBlindCross");
    // Read before hovering, so the later return to 0.8 is checked against a known resting state.
    EXPECT_DOUBLE_EQ(cross->opacity(), 0.8);
    host.hover(host.item("claudeBlindClose"));
    EXPECT_DOUBLE_EQ(cross->opacity(), 1.0);
    host.unhover();
    EXPECT_DOUBLE_EQ(cross->opacity(), 0.8);

    SignalRecorder dismissals;
    // The string form of connect is needed because dismiss() is declared in QML and has no C++
    // member function to point to.
    QObject::connect(host.root(), SIGNAL(dismiss()), &dismissals, SLOT(record()));
    host.click(host.item("claudeBlindClose"));
    // The box just emits the signal and does not hide itself, so a second click still lands and is
    // counted.
    host.click(host.item("claudeBlindClose"));
    EXPECT_EQ(dismissals.count, 2);
}

TEST(ClaudechatAccessibilityHintModel, promptsFirstThenOpensTheSettingsPageWhileTrustIsMissing) {
    // Temporary settings start without the prompt flag, so the first request is truly the first.
    TemporarySettings settings;
    bool trusted = false;
    int prompts = 0;
    std::vector<std::string> opened;
    // The lambdas capture by reference: flipping `trusted` later changes what the model hears the
    // next time it asks. These locals are declared ahead of the model and so outlive it.
    AccessibilityTrustSeams seams{[&] { return trusted; },
                                  [&] {
                                      ++prompts;
                                      return trusted;
                                  },
                                  [&](const std::string& url) { opened.push_back(url); }, false};
    ClaudechatAccessibilityHintModel model(seams, settings.defaults);
    int changes = 0;
    QObject::connect(&model, &ClaudechatAccessibilityHintModel::trustedChanged, [&] { ++changes; });

    // The first request shows the prompt and leaves a flag in the settings. The next one, with
    // trust still missing, opens the page.
    model.requestAccess();
    EXPECT_TRUE(settings.defaults->boolForKey("accessibility_prompt_shown"));
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(opened.empty()) << "the system prompt is on screen";
    EXPECT_FALSE(model.trusted());
    model.requestAccess();
    EXPECT_EQ(opened.size(), 1u) << "the second request opens the Accessibility page";

    model.refresh();
    EXPECT_EQ(changes, 0) << "an unchanged answer publishes nothing";
    trusted = true;
    // Trust is now granted, so the request opens no further page. The model picks up the new
    // answer and announces it once, which takes `changes` from 0 to 1.
    model.requestAccess();
    EXPECT_TRUE(model.trusted());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(changes, 1);

    // This desktop needs no trust granted: the shared model reads as trusted.
    EXPECT_TRUE(AccessibilityTrustSeams::system().isTrusted());
    // The shared model does not use the seams above, so its answer is independent of the local
    // `trusted`.
    EXPECT_TRUE(ClaudechatAccessibilityHintModel::shared().trusted());
}

} // namespace
} // namespace torvel
