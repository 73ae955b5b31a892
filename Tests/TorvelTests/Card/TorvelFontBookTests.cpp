/*
 * Checks that weight names and font roles lead to the app's own Geist and Geist Mono faces.
 * faceName is tested as a plain string mapping, while the other tests ask QFontInfo which face Qt
 * really matched, so a silent fallback to a system font shows as a wrong family or style. Those
 * tests assert available() first and stop there if it fails.
 */
#include "Torvel/Card/TorvelFontBook.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace torvel;

TEST(TorvelFontBook, namesFacesByExactWeightNames) {
    // Names compare exactly, so "Bold" and "" fall back to Regular. Italic takes effect for light
    // here, while "medium" with italic still gives Geist-Medium.
    const struct {
        std::string weight;
        bool italic;
        std::string face;
    } cases[] = {
        {"light", true, "Geist-LightItalic"}, {"light", false, "Geist-Light"}, {"medium", true, "Geist-Medium"},
        {"semibold", false, "Geist-SemiBold"}, {"bold", false, "Geist-Bold"}, {"Bold", false, "Geist-Regular"},
        {"", true, "Geist-Regular"},         {"regular", false, "Geist-Regular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_EQ(TorvelFontBook::faceName(c.weight, c.italic), c.face);
    }
}

TEST(TorvelFontBook, drawsTheRolesInTheShippedFamily) {
    ASSERT_TRUE(TorvelFontBook::available());
    const struct {
        ThemeFontRole role;
        const char* style;
        bool italic;
    } cases[] = {
        {ThemeFontRole::groupHeader, "SemiBold", false}, {ThemeFontRole::cardTitle, "SemiBold", false},
        {ThemeFontRole::chip, "Medium", false},          {ThemeFontRole::body, "Regular", false},
        {ThemeFontRole::placeholder, "Light Italic", true}, {ThemeFontRole::plateHeader, "Bold", false},
    };
    for (const auto& c : cases) {
        const QFont font = TorvelFontBook::font(c.role);
        const QFontInfo info(font);
        SCOPED_TRACE(info.styleName().toStdString());
        EXPECT_EQ(info.family(), QStringLiteral("Geist"));
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style));
        EXPECT_EQ(info.italic(), c.italic);
    }
    EXPECT_EQ(TorvelFontBook::font(ThemeFontRole::chip).pixelSize(), 11);
    // Converts points to pixels at 96 dots per inch: 10.125 points make 13.5 pixels. The tolerance
    // of 0.6 lets a size rounded to 13 or 14 pass.
    EXPECT_NEAR(QFontInfo(TorvelFontBook::font(ThemeFontRole::cardTitle)).pointSizeF() * 96 / 72, 13.5, 0.6);

    const QFontInfo mono(TorvelFontBook::font(ThemeFontRole::monoCaption));
    EXPECT_EQ(mono.family(), QStringLiteral("Geist Mono"));
    EXPECT_EQ(mono.styleName(), QStringLiteral("Regular"));
    EXPECT_TRUE(mono.fixedPitch());

    // Weights past the ends settle on the nearest face: Black is drawn in Bold, ExtraLight in
    // Light.
    const QFontInfo heavy(TorvelFontBook::font(9, QFont::Black));
    EXPECT_EQ(heavy.styleName(), QStringLiteral("Bold"));
    EXPECT_EQ(QFontInfo(TorvelFontBook::font(14, QFont::ExtraLight)).styleName(), QStringLiteral("Light"));
}

// Whatever monospaced faces the machine has, the app's own are the ones drawn, each weight in its face.
TEST(TorvelFontBook, setsMonospacedTextInTheShippedMonospacedFaces) {
    ASSERT_TRUE(TorvelFontBook::available());
    // Light lands on Regular here, unlike in the proportional family, where light weights have
    // their own face.
    const struct {
        QFont::Weight weight;
        const char* style;
    } cases[] = {
        {QFont::Normal, "Regular"},  {QFont::Medium, "Medium"}, {QFont::DemiBold, "SemiBold"},
        {QFont::Bold, "Bold"},       {QFont::Black, "Bold"},    {QFont::Light, "Regular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QFont font = TorvelFontBook::monospacedFont(12, c.weight);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QString::fromLatin1(TorvelFontBook::monospacedFamily));
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style));
        EXPECT_TRUE(info.fixedPitch());
        // Read from the requested font, not from QFontInfo, so it checks the size asked for.
        EXPECT_EQ(font.pixelSize(), 12);
    }
}

} // namespace
