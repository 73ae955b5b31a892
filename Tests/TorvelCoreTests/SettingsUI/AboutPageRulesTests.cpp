/*
 * Pins how bug report and mail links are built from an endpoint and free text, and how one
 * version's section is cut from release notes. An endpoint that cannot carry a link gives nullopt,
 * not a half-built string. The section lookup is given the very heading line that the heading
 * builder makes from a version and build.
 */
#include "TorvelCore/SettingsUI/AboutLinks.h"
#include "TorvelCore/SettingsUI/ReleaseNotes.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(AboutLinks, buildsTheBugReportAndMailLinksForAVersionAndBuild) {
    EXPECT_EQ(AboutLinks::bugReportURL("https://example.org/skerrow/issues/new", "2.1", "345"),
              "https://example.org/skerrow/issues/new?template=bug_report.yml&version=2.1%20%28345%29");
    // Parentheses and spaces are percent-encoded, and an empty body leaves out the body field.
    EXPECT_EQ(AboutLinks::mailURL("mailto:help@example.org", "Skerrow 2.1 (345) feedback", ""),
              "mailto:help@example.org?subject=Skerrow%202.1%20%28345%29%20feedback");
    // A bare address gains the mailto: scheme, and the ampersand becomes %26 so that it cannot
    // begin another query field.
    EXPECT_EQ(AboutLinks::mailURL("help@example.org", "Hi", "a&b"), "mailto:help@example.org?subject=Hi&body=a%26b");
}

TEST(AboutLinks, formsNoLinkFromAnEmptyOrMalformedEndpoint) {
    for (const char* form : {"", "example.org/issues/new", "https:///issues/new", "https://a b/issues/new", "file:///etc"})
        EXPECT_EQ(AboutLinks::bugReportURL(form, "2.1", "345"), std::nullopt) << form;
    // An address that already carries a query is refused.
    for (const char* mail : {"", "mailto:", "mailto:nobody", "mailto:a@b?cc=c@d"})
        EXPECT_EQ(AboutLinks::mailURL(mail, "s", ""), std::nullopt) << mail;
    EXPECT_FALSE(AboutLinks::isWebURL(AboutLinks::shipped().website));
    EXPECT_TRUE(AboutLinks::isWebURL("https://example.org"));
}

TEST(ReleaseNotes, cutsTheSectionUnderItsHeading) {
    // Line endings are mixed here; sections come back with plain newlines and no trailing blank
    // lines.
    const std::string notes =
        "# Notes\r\n\r\n## [v2.1-b345]\r\n- Faster cards\r\n- Calmer sounds\r\n\r\n## [v2.0-b300]\n- First\n## [Unreleased]\n\n";
    EXPECT_EQ(ReleaseNotes::heading("2.1", "345"), "## [v2.1-b345]");
    EXPECT_EQ(ReleaseNotes::section("## [v2.1-b345]", notes), "## [v2.1-b345]\n- Faster cards\n- Calmer sounds");
    EXPECT_EQ(ReleaseNotes::section("## [v2.0-b300]", notes), "## [v2.0-b300]\n- First");
    // A heading followed only by blank lines has no section, nor has a missing one.
    EXPECT_EQ(ReleaseNotes::section("## [Unreleased]", notes), std::nullopt);
    EXPECT_EQ(ReleaseNotes::section("## [v9.9-b1]", notes), std::nullopt);
}

} // namespace
} // namespace torvel
