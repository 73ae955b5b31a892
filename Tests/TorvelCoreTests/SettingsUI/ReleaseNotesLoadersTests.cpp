/*
 * Covers how release notes are found, cut to the running build and delivered. A loader walks its
 * candidate locations until one reads as non-empty valid text, and the section rule then picks the
 * part for a version and build. Loading in the background takes a reader, a way to run work and an
 * executor, so the test controls when each stage happens.
 */
#include "TorvelCore/SettingsUI/ChangelogLoader.h"
#include "TorvelCore/SettingsUI/NoticesLoader.h"
#include "TorvelCore/SettingsUI/ReleaseNotes.h"

#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace torvel;

namespace {

// Files by location; absent ones read as none.
BundledText::ReadFile files(std::map<std::string, std::string> contents) {
    // The map is moved into the closure, so the reader stays usable after this function returns.
    return [contents = std::move(contents)](const std::string& location) -> std::optional<std::string> {
        const auto found = contents.find(location);
        if (found == contents.end()) return std::nullopt;
        return found->second;
    };
}

} // namespace

TEST(ReleaseNotes, currentSectionPrefersTheRunningBuildThenUnreleased) {
    const std::string notes = "## [Unreleased]\n- Next\n\n## [v2.1-b57] - 2026-03-01\n### Fixed\n- Cards\n\n\n## [v2.1-b5]\n- Old\n";
    struct Case {
        std::string text;
        std::string version;
        std::string build;
        std::optional<std::string> expected;
    };
    // A heading counts at the start of its line alone, so the indented one is not found. The first
    // match decides: when its body is blank the result is none, even though a later heading with
    // the same name has text. CR LF line ends come out as plain LF.
    const std::vector<Case> cases{
        // A date after the bracket still matches; the lower heading stays inside; trailing blanks go.
        {notes, "2.1", "57", "## [v2.1-b57] - 2026-03-01\n### Fixed\n- Cards"},
        // b5 is not b57: the bracket stands where the heading has its 7.
        {"## [v2.1-b57]\n- New\n", "2.1", "5", std::nullopt},
        {notes, "2.1", "5", "## [v2.1-b5]\n- Old"},
        {notes, "3.0", "1", "## [Unreleased]\n- Next"},
        {"## [v2.1-b57]\r\n- CR LF\r\n## [v2.0-b1]\r\n", "2.1", "57", "## [v2.1-b57]\n- CR LF"},
        {" ## [v2.1-b57]\n- Indented\n", "2.1", "57", std::nullopt},
        {"## [v2.1-b57]\n  \t\n## [v2.1-b57]\n- Later\n", "2.1", "57", std::nullopt},
        {"- Notes\n## [v2.1-b57]", "2.1", "57", std::nullopt},
        {"## [v1.0-b0]\n- Other\n", "2.1", "57", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReleaseNotes::currentSection(c.text, c.version, c.build), c.expected) << c.text << " b" << c.build;
}

TEST(ChangelogLoader, takesTheFirstCandidateThatReadsAsTextForBothDocuments) {
    // The byte 0xff cannot occur in UTF-8, which makes this entry fail as text. The length 8
    // covers two raw bytes, a space and five letters.
    const auto read = files({{"empty", ""}, {"binary", std::string("\xff\xfe notes", 8)}, {"notes", "## [Unreleased]\n- x\n"}});
    struct Case {
        std::vector<std::string> candidates;
        std::optional<std::string> expected;
    };
    // Missing, empty and non-text candidates are all passed over; an empty candidate list gives
    // none.
    const std::vector<Case> cases{
        {{"missing", "notes"}, "## [Unreleased]\n- x\n"},
        {{"empty"}, std::nullopt},
        {{"binary"}, std::nullopt},
        {{"binary", "empty", "notes"}, "## [Unreleased]\n- x\n"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangelogLoader::text(c.candidates, read), c.expected) << c.candidates.size();
        EXPECT_EQ(NoticesLoader::text(c.candidates, read), c.expected) << c.candidates.size();
    }
}

TEST(ChangelogLoader, readsOffTheCallersThreadAndAnswersOnTheMainExecutor) {
    ManualExecutor main;
    std::vector<std::thread> workers;
    std::thread::id readOn;
    // The outer optional tells whether the answer has arrived, the inner one whether it holds any
    // text.
    std::optional<std::optional<std::string>> loaded;
    ChangelogLoader::loadText(
        [&]() -> std::optional<std::string> {
            readOn = std::this_thread::get_id();
            return "## [Unreleased]\n- x";
        },
        [&](std::function<void()> work) { workers.emplace_back(std::move(work)); }, main,
        [&](std::optional<std::string> text) { loaded = std::move(text); });
    // The workers write to locals by reference, so they must finish before this function goes on.
    // Joining also makes the stored thread id visible to the comparison below, and a thread still
    // joinable at destruction would end the program.
    for (std::thread& worker : workers) worker.join();
    EXPECT_FALSE(loaded.has_value()) << "the answer waits for the main executor";
    // The queued answer runs here, on the test's own thread.
    main.drain();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, "## [Unreleased]\n- x");
    EXPECT_NE(readOn, std::this_thread::get_id());
}
