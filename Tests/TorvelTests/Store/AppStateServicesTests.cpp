/*
 * Tests three separate rules: a memo that drops its entries when an insert goes past its capacity,
 * the detection of Cursor's auto-run mode from a settings file, and the refusal to take an
 * unreadable or unrelated process for a managed Codex daemon. The tests share no state.
 */
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "Torvel/Installer/CursorYoloMode.h"
#include "Torvel/Process/InheritedEnvironmentWalkMemo.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace torvel {
namespace {

TEST(AppStateServices, walkMemoForgetsEverythingPastItsCapacity) {
    InheritedEnvironmentWalkMemo memo;
    for (std::size_t index = 0; index < InheritedEnvironmentWalkMemo::capacity; ++index) {
        memo.insert("miss-" + std::to_string(index));
    }
    EXPECT_EQ(memo.count(), 512u);
    EXPECT_TRUE(memo.contains("miss-0"));
    // The 513th entry finds the memo full at 512, so the earlier ones go together and the count
    // falls to 1.
    memo.insert("miss-512");
    EXPECT_EQ(memo.count(), 1u);
    EXPECT_TRUE(memo.contains("miss-512"));
    EXPECT_FALSE(memo.contains("miss-0"));
}

TEST(AppStateServices, cursorAutoRunModeComesFromEitherSetting) {
    const torvel::testing::TemporaryFolder temporary{"torvel-cursor"};
    const std::string home = temporary.path();
    const std::string settings = CursorYoloMode::settingsPath(home);
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    // Either key set to the JSON value true is enough, and false in the other does not cancel it.
    // The string "true" does not count, comments are accepted, and an unclosed comment or an array
    // as root gives false.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"({"cursor.general.yoloMode":true})", true},
        {R"({"cursor.agent.enableYoloMode":true,"cursor.general.yoloMode":false})", true},
        {R"({"cursor.general.yoloMode":"true"})", false},
        {R"({"editor.fontSize":12})", false},
        {"// Cursor keeps comments\n{/* on */ \"cursor.general.yoloMode\": true // here\n}", true},
        {"{\"url\": \"http://x//y\", \"cursor.agent.enableYoloMode\": false}", false},
        {"{ /* unclosed", false},
        {"[]", false},
    };
    EXPECT_FALSE(CursorYoloMode::detect(home)) << "no settings file";
    for (const auto& [contents, yolo] : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before detect reads it.
        std::ofstream(settings, std::ios::trunc) << contents;
        EXPECT_EQ(CursorYoloMode::detect(home), yolo) << contents;
    }
}

TEST(AppStateServices, managedCodexDaemonNeedsAReadableCodexProcess) {
    const testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    EXPECT_FALSE(store.isManagedCodexDaemon(0));
    EXPECT_FALSE(store.isManagedCodexDaemon(-5));
    EXPECT_FALSE(store.isManagedCodexDaemon(::getpid())) << "the test runner is no Codex";
    EXPECT_FALSE(store.isManagedCodexDaemon(2'147'483'000)) << "no such process";
}

} // namespace
} // namespace torvel
