/*
 * Checks how a card is traced to Pi's session file and how the model is read from it. The working
 * folder gives the name of a session folder, the card id picks a file inside it, and the file's
 * lines are read for the model named last. The tests write real files into temporary folders.
 */
#include "TorvelCore/Pi/PiSessions.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(PiSessions, namesAWorkingFoldersSessionFolderAsPiDoes) {
    EXPECT_EQ(PiSessions::sessionFolderName("/tmp/work/my app"), "--tmp-work-my app--");
    // The leading slash is dropped, then each slash, backslash and colon becomes a dash, and the
    // result is wrapped in double dashes. Here the colon and the slash after it give the two
    // dashes behind c.
    EXPECT_EQ(PiSessions::sessionFolderName("/c:/x\\y"), "--c--x-y--");
    // Nothing is left of the root path, so only the two wrappers remain.
    EXPECT_EQ(PiSessions::sessionFolderName("/"), "----");
}

// The card names Pi's session; the file is found by that name in its folder's sessions, and never
// outside them.
TEST(PiSessions, findsTheCardsSessionFileInItsFoldersSessions) {
    const torvel::testing::TemporaryFolder agent("torvel-pi-agent");
    const std::string own = agent.write("sessions/--w--/2027-01-01T20-59-43-148Z_01a2d30d-22ab.jsonl", "{}\n");
    const std::string older = agent.write("sessions/--w--/2026-01-01_abc.jsonl", "{}\n");
    // This file exists so that the cases naming it fail because of where it lies, not because it
    // is missing.
    agent.write("sessions/--elsewhere--/2027-01-01T21-00-00-000Z_0199-other.jsonl", "{}\n");
    struct Case {
        std::string cardId;
        std::optional<std::string> cwd;
        std::optional<std::string> file;
    };
    // The pi- prefix is required and removed; the rest must match the part after the underscore
    // or, for older files, the whole name without its extension. Without a working folder there is
    // nowhere to look.
    const std::vector<Case> cases = {
        {"pi-01a2d30d-22ab", "/w", own},
        {"pi-2026-01-01_abc", "/w", older},    // an older Pi names the card by the file
        {"pi-0199-other", "/w", std::nullopt}, // another folder's
        {"pi-01a2d30d-22ab", std::nullopt, std::nullopt},
        {"omp-01a2d30d-22ab", "/w", std::nullopt},
        {"pi-", "/w", std::nullopt},
        {"pi-../--elsewhere--/2027-01-01T21-00-00-000Z_0199-other", "/w", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PiSessions::sessionFile(c.cardId, c.cwd, agent.path()), c.file) << c.cardId;
    }
}

TEST(PiSessions, readsTheModelTheSessionNamesLast) {
    const torvel::testing::TemporaryFolder folder("torvel-pi-model");
    // The line break is a separate literal because a raw string would keep the backslash and the n
    // as two characters.
    const std::string start =
        R"({"type":"session","version":3,"id":"s1","cwd":"/w"})" "\n"
        R"({"type":"model_change","id":"a","provider":"p","modelId":"m0"})" "\n"
        R"({"type":"message","id":"b","message":{"role":"user","content":[{"type":"text","text":"hello"}]}})" "\n";
    const std::string replied =
        R"({"type":"message","id":"c","message":{"role":"assistant","content":[{"type":"text","text":"Hi"}],"provider":"p","model":"m1"}})" "\n";
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> model;
    };
    // Both model_change lines and assistant replies can name the model, and the later one wins:
    // m0, then m1 from the reply, then m2 from the switch. An empty model name does not replace an
    // earlier one.
    const std::vector<Case> cases = {
        {"before any reply: the session's model", start, "m0"},
        {"the reply's model", start + replied, "m1"},
        {"a later switch", start + replied + R"({"type":"model_change","id":"d","provider":"p","modelId":"m2"})" "\n", "m2"},
        {"a reply without a model and a damaged line change nothing",
         start + replied + R"({"type":"message","message":{"role":"assistant","model":""}})" "\n" "{not json\n", "m1"},
        {"a tool result names no model",
         start + R"({"type":"message","message":{"role":"toolResult","model":"tool"}})" "\n", "m0"},
        {"no model at all", R"({"type":"session","id":"s1"})" "\n", std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The running index gives each case its own file, so no case reads another's lines.
        const std::string path = folder.write("s" + std::to_string(index++) + ".jsonl", c.text);
        EXPECT_EQ(PiSessions::readModel(path), c.model) << c.name;
    }
    EXPECT_EQ(PiSessions::readModel(folder.file("missing.jsonl")), std::nullopt);
}
