/*
 * Compares static text helpers with literal results: header titles capitalised by language,
 * dividers counted and placed between rows, and state words lettered as typed or in capitals.
 * Nothing is drawn and no state is shared, so each check stands alone.
 */
#include "Torvel/Card/CardStateWordCase.h"
#include "Torvel/Chrome/JustDoneBlock.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/LocalizedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(JustDoneBlock, capitalisesTheTitleByTheRulesOfTheAppsLanguage) {
    struct Case {
        std::string title;
        std::string language;
        std::string header;
    };
    const std::vector<Case> cases{
        {"Just done", "en", "JUST DONE"},
        {L10n::text("just_done_zone", "tr"), "tr", "AZ ÖNCE BİTTİ"},
        {"istanbul", "tr", "İSTANBUL"},
        {"istanbul", "en", "ISTANBUL"},
        {"Gerade fertig", "de", "GERADE FERTIG"},
        {"straße", "de-AT", "STRASSE"},
        {"刚完成", "zh-Hans", "刚完成"},
        {"Just done", "", "JUST DONE"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(JustDoneBlock::headerTitle(each.title, each.language), each.header)
            << each.title << " in " << each.language;
    }
}

TEST(JustDoneBlock, putsADividerAboveEveryRowButTheFirst) {
    // Zero rows must give 0, since subtracting one from an unsigned zero would wrap to a huge
    // count.
    EXPECT_EQ(JustDoneBlock::dividerCount(0), 0u);
    EXPECT_EQ(JustDoneBlock::dividerCount(1), 0u);
    EXPECT_EQ(JustDoneBlock::dividerCount(3), 2u);
    EXPECT_FALSE(JustDoneBlock::dividerAbove(0));
    EXPECT_TRUE(JustDoneBlock::dividerAbove(1));
    EXPECT_TRUE(JustDoneBlock::dividerAbove(2));
    EXPECT_EQ(JustDoneBlock::accessibilityValue(5), "5");
}

TEST(CardStateWordCase, lettersTheStateWordAsTypedUnlessCapitalsAreAsked) {
    EXPECT_EQ(CardStateWordCases::standard, CardStateWordCase::asTyped);
    EXPECT_EQ(CardStateWordCases::lettered("Bekliyor", CardStateWordCase::asTyped, "tr"), "Bekliyor");
    EXPECT_EQ(CardStateWordCases::lettered("Çalışıyor", CardStateWordCase::caps, "tr"), "ÇALIŞIYOR");
    EXPECT_EQ(CardStateWordCases::lettered("idle", CardStateWordCase::caps, "tr"), "İDLE");
    EXPECT_EQ(CardStateWordCases::lettered("idle", CardStateWordCase::caps, "en"), "IDLE");
}
