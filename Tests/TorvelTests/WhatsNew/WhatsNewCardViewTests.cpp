/*
 * Builds the What's New card from an entry and checks which of its parts are visible. Each Card
 * sets up temporary settings, then statistics and a model over them, then the rendered view, and
 * saves a picture. Tests act on the model and read the result from the view's items or from the
 * settings. What shows depends on the entry, on whether notes were passed, on whether statistics
 * can be sent and on the answer to the usage offer.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/WhatsNew/WhatsNewCardModel.h"
#include "TorvelCore/Theme/TorvelTheme.h"
#include "TorvelCore/WhatsNew/WhatsNewCatalog.h"

#include "Support/EventLoop.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Support/TemporarySettings.h"
#include "TorvelTests/Analytics/RecordingUsageStatisticsTransport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace torvel {
namespace {

using testing::ViewHost;

// The host stub reports hooks as enabled and no status line, and its apply calls done at once with
// a default outcome, so nothing here waits on outside work.
std::unique_ptr<UsageBridgeOfferModel> offer(std::shared_ptr<UserDefaults> defaults, bool offers) {
    UsageBridgeOfferModel::Host host;
    host.claudeHooksEnabled = [] { return true; };
    host.addsStatusLine = [] { return false; };
    host.apply = [](bool, std::function<void(UsageBridgeConsentQueue::Outcome)> done) { done({}); };
    return std::make_unique<UsageBridgeOfferModel>(defaults, offers, [] {}, host);
}

// One rendered card with everything it needs. The close callback captures this, so a Card has to
// stay where it was constructed.
struct Card {
    Card(const WhatsNewEntry& entry, std::optional<std::string> notes, bool canSend, const QString& picture) {
        statistics = testing::recordedStatistics(settings.defaults, canSend);
        model = std::make_unique<WhatsNewCardModel>(entry, std::move(notes), statistics.get(),
                                                    offer(settings.defaults, entry.offersUsageBridge), [this] { ++closes; });
        host = std::make_unique<ViewHost>(QStringLiteral("WhatsNew/WhatsNewCard.qml"), QVariantMap{{"model", QVariant::fromValue(static_cast<QObject*>(model.get()))}}, QSize(580, 720));
        host->grab(picture);
    }
    // A missing item and a hidden one both count as not shown. A misspelt name would therefore
    // satisfy an EXPECT_FALSE; most of the names used here are also expected to be shown
    // somewhere.
    bool shown(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isVisible();
    }

    // The model takes statistics as a plain pointer and the view takes the model the same way.
    // Destruction runs from the bottom up, so the view goes before the model and the model before
    // the statistics.
    testing::TemporarySettings settings;
    std::unique_ptr<UsageStatistics> statistics;
    std::unique_ptr<WhatsNewCardModel> model;
    std::unique_ptr<ViewHost> host;
    int closes = 0;
};

// The expected highlights come from the shipped catalog, so editing its entry needs no change
// here, except for the title, which is spelled out. The second card differs only in having no
// notes, which ties the release notes key to them.
TEST(WhatsNewCardView, showsTheShippedEntrysHighlightsAndTheReleaseNotesKeyOnlyWithNotes) {
    const WhatsNewEntry& shipped = WhatsNewCatalog::shipped().entries.front();
    Card card(shipped, std::string("## [Unreleased]\n- First release"), true, QStringLiteral("WhatsNewCard-shipped"));
    EXPECT_EQ(card.host->item("whatsNewTitle")->property("text").toString(), QStringLiteral("What's new in Skerrow 0.1"));
    const std::vector<QQuickItem*> highlights = card.host->items("whatsNewHighlight");
    ASSERT_EQ(highlights.size(), shipped.highlights.size());
    EXPECT_EQ(highlights.front()->property("title").toString(),
              QString::fromStdString(L10n::shared()[shipped.highlights.front().titleKey]));
    EXPECT_NE(highlights.front()->property("sentence").toString().toStdString(), shipped.highlights.front().sentenceKey)
        << "every highlight has its wording";
    EXPECT_TRUE(card.shown("whatsNewReleaseNotes"));
    EXPECT_FALSE(card.shown("whatsNewStatistics")) << "the shipped entry has no statistics switch";
    EXPECT_FALSE(card.shown("whatsNewUsageOffer"));
    card.model->done();
    EXPECT_EQ(card.closes, 1);

    Card withoutNotes(shipped, std::nullopt, true, QStringLiteral("WhatsNewCard-no-notes"));
    EXPECT_FALSE(withoutNotes.shown("whatsNewReleaseNotes"));
}

TEST(WhatsNewCardView, showsTheDisclosureOnlyWhereStatisticsCanBeSentAndTheOfferUntilDeclined) {
    // All three flags are on, so whatever is hidden below is hidden by canSend or by the decline,
    // not by the entry.
    const WhatsNewEntry entry{"2.1", {{"pin", "whats_new_0_1_cards_title", "whats_new_0_1_cards_sentence"}}, true, true, true};
    Card sending(entry, std::nullopt, true, QStringLiteral("WhatsNewCard-disclosure"));
    EXPECT_TRUE(sending.shown("whatsNewStatistics"));
    EXPECT_TRUE(sending.shown("whatsNewUsageOffer"));
    EXPECT_TRUE(sending.host->item("whatsNewStatisticsSwitch")->property("checked").toBool()) << "a switch never set is on";
    sending.model->setStatisticsEnabled(false);
    // Compares the stored value itself: boolForKey would give false for a key that was not
    // written, too.
    EXPECT_EQ(sending.settings.defaults->objectForKey(UsageStatistics::switchKey), UserDefaults::Value(false));
    // The setting is stored at once, but the switch in the view may follow later, so the test runs
    // the loop until it does.
    EXPECT_TRUE(testing::runEventLoopUntil(
        [&] { return !sending.host->item("whatsNewStatisticsSwitch")->property("checked").toBool(); }));
    // Declining must hide the offer and also store that it was answered.
    static_cast<UsageBridgeOfferModel*>(sending.model->offerObject())->decline();
    sending.host->settle();
    EXPECT_FALSE(sending.shown("whatsNewUsageOffer"));
    EXPECT_TRUE(sending.settings.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));

    Card silent(entry, std::nullopt, false, QStringLiteral("WhatsNewCard-no-sending"));
    EXPECT_FALSE(silent.shown("whatsNewStatistics"));
}

} // namespace
} // namespace torvel
