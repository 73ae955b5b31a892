/*
 * Checks that the general settings page hands a choice to whatever holds it and then shows what is
 * really held there. The three tests cover the stored language, a login switch backed by two
 * callbacks, and a statistics switch backed by a shared object. The signals are counted as well,
 * since a view learns through them that it has to read the page again.
 */
#include "Torvel/SettingsUI/Pages/GeneralPageModel.h"

#include "Support/TemporarySettings.h"
#include "TorvelTests/Analytics/RecordingUsageStatisticsTransport.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

TEST(GeneralPageModel, choosingALanguageStoresItAndRelabelsAllButTheLanguageNames) {
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    GeneralPageModel page({.l10n = &l10n, .launchesAtLogin = {}, .setLaunchesAtLogin = {}});
    EXPECT_EQ(page.language(), "system");
    // Asks the page for its options on each call, so the same helper sees the labels before and
    // after the language change.
    const auto labels = [&] {
        std::vector<QString> shown;
        for (const QVariant& option : page.languageOptions()) shown.push_back(option.toMap().value("label").toString());
        return shown;
    };
    EXPECT_EQ(labels().front(), "System");
    EXPECT_EQ(labels().size(), 10u);

    int relabelled = 0;
    QObject::connect(&page, &GeneralPageModel::languageChanged, [&] { ++relabelled; });
    page.setLanguage("de");
    EXPECT_EQ(SettingsStore::defaults()->stringForKey("appLanguage"), "de");
    EXPECT_GT(relabelled, 0);
    EXPECT_EQ(page.text("language").toStdString(), L10n::text("language", "de"));
    EXPECT_EQ(labels().front().toStdString(), L10n::text("system_language", "de"));
    // Entries for languages carry their own names, so these two read the same whatever language is
    // chosen; only the system entry above is translated.
    EXPECT_EQ(labels()[4], "Deutsch");
    EXPECT_EQ(labels()[2], "简体中文");
}

TEST(GeneralPageModel, theLoginSwitchShowsWhatTheSystemHoldsAfterTheWrite) {
    struct Case {
        bool before;
        bool writeWorks;
        bool asked;
        bool shown;
    };
    // In the third row the switch is off, the user asks for on and the write fails: installed
    // stays false, so the page must show off and not the value asked for.
    const std::vector<Case> cases{
        {false, true, true, true},
        {true, true, false, false},
        {false, false, true, false},
        {true, false, false, true},
    };
    for (const Case& c : cases) {
        bool installed = c.before;
        GeneralPageModel page({.l10n = nullptr,
                               .launchesAtLogin = [&] { return installed; },
                               .setLaunchesAtLogin = [&](bool enabled) {
                                   if (c.writeWorks) installed = enabled;
                               }});
        EXPECT_EQ(page.launchAtLogin(), c.before);
        int announced = 0;
        QObject::connect(&page, &GeneralPageModel::launchAtLoginChanged, [&] { ++announced; });
        page.setLaunchAtLogin(c.asked);
        EXPECT_EQ(page.launchAtLogin(), c.shown) << c.before << c.writeWorks << c.asked;
        // One signal is due even when the write failed and the value stayed the same, so that a
        // control already showing the asked state reads the page again.
        EXPECT_EQ(announced, 1);
    }
}

TEST(GeneralPageModel, thePrivacySectionIsThereOnlyWhereStatisticsCanBeSentAndFollowsTheOneSwitch) {
    testing::TemporarySettings settings;
    const auto silent = testing::recordedStatistics(settings.defaults, false);
    const auto over = [](UsageStatistics* statistics) {
        GeneralPageModel::Services services;
        services.usageStatistics = statistics;
        return services;
    };
    EXPECT_FALSE(GeneralPageModel(over(silent.get())).showsPrivacySection());
    EXPECT_FALSE(GeneralPageModel(over(nullptr)).showsPrivacySection());

    const auto sending = testing::recordedStatistics(settings.defaults, true);
    GeneralPageModel page(over(sending.get()));
    EXPECT_TRUE(page.showsPrivacySection());
    EXPECT_TRUE(page.sharesUsageStatistics()) << "never switched reads as on";
    int announced = 0;
    QObject::connect(&page, &GeneralPageModel::sharesUsageStatisticsChanged, [&] { ++announced; });
    page.setSharesUsageStatistics(false);
    EXPECT_FALSE(sending->isEnabled());
    // This goes past the page, straight to the statistics object. The count of two below is one
    // signal for the page's own switch and one for this.
    sending->setEnabled(true);
    EXPECT_TRUE(page.sharesUsageStatistics());
    EXPECT_EQ(announced, 2) << "a switch made elsewhere shows here too";
}

} // namespace
} // namespace torvel
