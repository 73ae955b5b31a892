/*
 * Starts the real application in an empty temporary home and checks that it writes a migrated,
 * empty organization document without any help. The test polls the settings file from outside
 * until the document appears, compares it with the backup and snapshot beside it, and ends the
 * program with SIGTERM. It is compiled only when TORVEL_APP_BINARY is defined.
 */
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#if defined(TORVEL_APP_BINARY)

namespace torvel {
namespace {

using testing::ProgramRun;
using testing::waitFor;

std::optional<JSON> storedJSON(const std::string& defaultsPath, std::string_view key) {
    const std::optional<Bytes> bytes = UserDefaults::atFilePath(defaultsPath)->dataForKey(key);
    // A missing key gives nullopt, so the caller can poll until the application has written it.
    if (!bytes) return std::nullopt;
    return JSONReading::parse(asStringView(*bytes));
}

TEST(PanelOrganizationLaunch, aFreshLaunchWithoutClaudeCodeMigratesTheOrganisationOnItsOwn) {
    testing::TemporaryFolder temporary("torvel-org-launch");
    const std::string folder = temporary.path();
    ASSERT_FALSE(folder.empty());
    for (const char* sub : {"home", "config", "runtime"}) std::filesystem::create_directories(folder + "/" + sub);
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    // All paths point into the temporary folder, so the user's own settings stay out of the run.
    // PATH names a bin folder that is not created, so no command is found there, and Qt's
    // offscreen platform needs no display.
    ProgramRun app({TORVEL_APP_BINARY},
                   {{"HOME", folder + "/home"},
                    {"XDG_CONFIG_HOME", folder + "/config"},
                    {"XDG_RUNTIME_DIR", folder + "/runtime"},
                    {"TORVEL_SOCKET_PATH", folder + "/hook.sock"},
                    {"QT_QPA_PLATFORM", "offscreen"},
                    {"PATH", folder + "/bin"}},
                   folder + "/app.log");
    ASSERT_TRUE(app.started());

    const std::string defaults = folder + "/config/torvel/es.mirelund.skerrow.json";
    EXPECT_TRUE(waitFor([&] { return storedJSON(defaults, PanelOrganizationStore::documentKey).has_value(); }, 10));
    // Read without waiting, so the backup must already be there when the document appears. With no
    // old settings it has no originals.
    EXPECT_EQ(storedJSON(defaults, PanelOrganizationStore::legacyBackupKey), JSON({{"originals", JSON::object()}}));
    EXPECT_TRUE(storedJSON(defaults, PanelOrganizationStore::migrationSnapshotKey));
    // Every collection is present though empty.
    EXPECT_EQ(storedJSON(defaults, PanelOrganizationStore::documentKey),
              JSON::parse(R"({"cardOrder":{},"foldedGroups":[],"groups":[],"homes":{},"inactiveLegacyHomes":{},)"
                          R"("pinnedGroups":[],"version":1})"));
    app.signal(SIGTERM);
    EXPECT_TRUE(app.ends(15));
}

} // namespace
} // namespace torvel

#endif
