/*
 * Checks the header texts of desktop app groups and the rule for when a drag caption is spoken.
 * The two are independent: a header is built in one call from a source name, while the announcer
 * remembers its last caption between calls.
 */
#include "TorvelCore/List/Drag/AppGroupHeaderModel.h"
#include "TorvelCore/List/Drag/DragCaptionAnnouncer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(AppGroupHeaderModel, namesTheDesktopAppGroupsAndNoOther) {
    using Mark = AppGroupHeaderModel::Mark;
    // The tag is passed in already translated and shown as given, but lower-cased in the spoken
    // label: "UYGULAMA" is read as "uygulama".
    EXPECT_EQ(AppGroupHeaderModel::make(std::string("codex"), "APP"),
              (AppGroupHeaderModel{Mark::codex, "Codex", "ChatGPT", "APP", "Codex, app"}));
    EXPECT_EQ(AppGroupHeaderModel::make(std::string("cowork"), "APP"),
              (AppGroupHeaderModel{Mark::claude, "Cowork", "Claude", "APP", "Cowork, app"}));
    EXPECT_EQ(AppGroupHeaderModel::make(std::string("claudechat"), "UYGULAMA"),
              (AppGroupHeaderModel{Mark::claude, "Claude Chat", "Claude", "UYGULAMA", "Claude Chat, uygulama"}));
    // Sources outside the three app groups yield no header, a missing or empty one included.
    for (const std::optional<std::string>& source :
         std::vector<std::optional<std::string>>{std::nullopt, "claude", "gemini", ""}) {
        EXPECT_EQ(AppGroupHeaderModel::make(source, "APP"), std::nullopt) << source.value_or("<none>");
    }
}

TEST(DragCaptionAnnouncer, speaksEachDistinctCaptionOnceAsItAppearsOrChanges) {
    DragCaptionAnnouncer voice;
    std::vector<std::string> spoken;
    // Only the previous caption is compared, so A is spoken again after B although it was heard
    // before.
    for (const std::string text : {"A", "A", "B", "A", "A"}) {
        if (const std::optional<std::string> said = voice.announcement(text)) spoken.push_back(*said);
    }
    EXPECT_EQ(spoken, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(DragCaptionAnnouncer{}.announcement("A"), std::optional<std::string>("A"))
        << "a new caption view speaks its text again";
}

} // namespace
} // namespace torvel
