// Where the desktop app's `codex` program is looked for: the bundle's package manifest, its two
// fixed places, the install fallbacks, each path tried once.
#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace torvel {
namespace {

// A file manager over a map of manifests that records every executability test.
struct RecordingFiles {
    // Maps a full path to its contents; a path that is not in it reads as a missing file.
    std::map<std::string, std::string> files;
    std::set<std::string> executables;
    // Holds the paths in the order they were tested, repeats included, so a path tried twice would
    // show.
    std::vector<std::string> tested;

    // The two functions keep a pointer to this object, so it has to outlive the manager and must
    // not be moved while the manager is in use.
    CodexAppFileManager manager() {
        CodexAppFileManager made;
        made.contents = [this](const std::string& path) -> std::optional<std::string> {
            const auto found = files.find(path);
            return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        made.isExecutableFile = [this](const std::string& path) {
            // Recorded before the answer is known, so that failed tests are listed as well.
            tested.push_back(path);
            return executables.contains(path);
        };
        return made;
    }
};

TEST(CodexAppServerExecutable, theManifestEntryComesFirstOnlyWhileItStaysInsideItsFolder) {
    const std::string cli = "/B/Contents/Resources/codex-cli";
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::optional<std::string> first;
    };
    // The entry is resolved against the codex-cli folder and must end up below it.
    // "./bin/../bin/codex-real" does, while "bin/../../codex" resolves to
    // /B/Contents/Resources/codex, one level above, and is dropped even though that path is a
    // candidate in its own right.
    const std::vector<Case> cases = {
        {"trimmed", R"({"entrypoint": "  bin/codex-real \n"})", cli + "/bin/codex-real"},
        {"dot components resolved", R"({"entrypoint": "./bin/../bin/codex-real"})", cli + "/bin/codex-real"},
        {"absolute", R"({"entrypoint": "/usr/bin/codex"})", std::nullopt},
        {"climbing out", R"({"entrypoint": "bin/../../codex"})", std::nullopt},
        {"the folder itself", R"({"entrypoint": "."})", std::nullopt},
        {"blank", R"({"entrypoint": " \n"})", std::nullopt},
        {"not a string", R"({"entrypoint": 7})", std::nullopt},
        {"not an object", R"(["bin/codex-real"])", std::nullopt},
        {"not JSON", "entrypoint=bin/codex-real", std::nullopt},
        {"no manifest", std::nullopt, std::nullopt},
    };
    for (const Case& each : cases) {
        RecordingFiles files;
        // Without an entry in the map the manager reports no contents, which is the case of a
        // bundle that has no manifest.
        if (each.manifest) files.files[cli + "/codex-package.json"] = *each.manifest;
        // These two places are candidates whatever the manifest says, so a bad manifest only costs
        // the extra first entry.
        std::vector<std::string> expected = {cli + "/bin/codex", "/B/Contents/Resources/codex"};
        if (each.first) expected.insert(expected.begin(), *each.first);
        EXPECT_EQ(CodexAppServerExecutable::codexAppServerExecutableCandidates("/B", files.manager()), expected)
            << each.name;
        EXPECT_TRUE(files.tested.empty()) << each.name << ": only the caller tests executability";
    }
}

TEST(CodexAppServerExecutable, eachPathIsTriedOnceInOrderAndTheFirstExecutableWins) {
    RecordingFiles files;
    const std::vector<std::string> fallbacks = {"/B/Contents/Resources/codex", "/fallback/codex"};
    // Two equal bundles with two places each and two fallbacks name six paths, of which three are
    // distinct. None is executable, so the search runs to its end and all three are tested.
    EXPECT_EQ(CodexAppServerExecutable::codexAppServerExecutableURL({"/B", "/B"}, fallbacks, files.manager()),
              std::nullopt);
    EXPECT_EQ(files.tested, (std::vector<std::string>{"/B/Contents/Resources/codex-cli/bin/codex",
                                                      "/B/Contents/Resources/codex", "/fallback/codex"}))
        << "two bundles at one place and a fallback inside it: each path once";

    // The list only grows, so the paths of the first search have to go before the second is
    // counted.
    files.tested.clear();
    // Both a bundle path and a fallback are executable now, so the result shows that order decides
    // and bundles come first.
    files.executables = {"/fallback/codex", "/B/Contents/Resources/codex"};
    EXPECT_EQ(CodexAppServerExecutable::codexAppServerExecutableURL({"/B"}, fallbacks, files.manager()),
              "/B/Contents/Resources/codex");
    EXPECT_EQ(files.tested.size(), 2u) << "the search stops at the first executable";
}

TEST(CodexAppServerExecutable, theFallbacksAreTheInstallPlacesAndPathGivesItsAbsoluteFolders) {
    // The system-wide app comes before the one in the home folder, and within each the codex-cli
    // program comes before the plain one, as in a bundle.
    EXPECT_EQ(CodexAppServerExecutable::fallbackPaths("/home/u"),
              (std::vector<std::string>{"/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex",
                                        "/Applications/Codex.app/Contents/Resources/codex",
                                        "/home/u/Applications/Codex.app/Contents/Resources/codex-cli/bin/codex",
                                        "/home/u/Applications/Codex.app/Contents/Resources/codex"}));
    // The relative folder is dropped, and so are the empty parts from "::" and the last colon,
    // which a shell would take as the current folder. The slash at the end of "/opt/codex/" is not
    // doubled.
    EXPECT_EQ(CodexAppServerExecutable::codexOnPath("/usr/bin:relative/bin::/opt/codex/:"),
              (std::vector<std::string>{"/usr/bin/codex", "/opt/codex/codex"}));
}

TEST(CodexAppServerExecutable, theStandardFileManagerReadsTheManifestAndTestsRealExecutables) {
    testing::TemporaryFolder bundle("torvel-codex-bundle");
    const std::string cli = bundle.file("Contents/Resources/codex-cli");
    // Opening a file for writing does not create its folders, so they have to be there first.
    std::filesystem::create_directories(cli + "/bin");
    std::ofstream(cli + "/codex-package.json") << R"({"entrypoint": "bin/codex-real"})";
    std::ofstream(cli + "/bin/codex-real") << "#!/bin/sh\n";
    std::ofstream(cli + "/bin/codex") << "#!/bin/sh\n";
    // New files are created without the right to execute. Only bin/codex gets it, which leaves
    // codex-real readable but not runnable.
    std::filesystem::permissions(cli + "/bin/codex", std::filesystem::perms::owner_all);

    const CodexAppFileManager files = CodexAppFileManager::standard();
    // The manifest's entry leads the list although it cannot run, because listing candidates does
    // not look at permissions.
    EXPECT_EQ(CodexAppServerExecutable::codexAppServerExecutableCandidates(bundle.path(), files).front(),
              cli + "/bin/codex-real");
    EXPECT_EQ(CodexAppServerExecutable::codexAppServerExecutableURL({bundle.path()}, {}, files), cli + "/bin/codex")
        << "the manifest's entry is not executable, so the next candidate runs";
    // A folder normally has the execute bit set, as that is what lets it be entered, so testing
    // the bit alone would take this one for a program.
    EXPECT_FALSE(files.isExecutableFile(cli + "/bin")) << "a folder is no program";
}

} // namespace
} // namespace torvel
