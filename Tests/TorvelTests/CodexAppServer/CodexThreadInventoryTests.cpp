// The thread inventory: which threads the cards know, the short list, the reads of a few missing
// threads or the long list for many, the fill a row gives its card, and a poll outliving its stop.
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/CodexAppServer/CodexLinkResolution.h"
#include "Torvel/CodexAppServer/CodexThreadRowFill.h"
#include "TorvelTests/CodexAppServer/CodexAppServerTestMessages.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::RecordingInventoryRequester;

// Runs polls without any child process: the requester records what the poll asks, and the test
// supplies the replies in turn. Codex is switched on because no poll starts without it.
class CodexThreadInventoryTest : public ::testing::Test {
protected:
    CodexThreadInventoryTest() {
        fixture.environment.settings->set(true, "cli_enabled_codex");
        watch().codexInventoryRequesterOverride = requester;
        // This home need not exist on disk; a card with a transcript path counts when that path
        // lies below it.
        watch().codexAppServerHomeOverride = "/codex-home";
    }
    CodexAppServerWatch& watch() { return fixture.store->codexAppServer(); }
    SessionSnapshot& codexCard(const std::string& id) {
        SessionSnapshot& made = fixture.addCard(id);
        made.source = "codex";
        return made;
    }
    // Rows carry an id and nothing else, so they tell which threads are listed without offering a
    // title or folder. No ids gives an empty "data" array, not null.
    static JSON list(const std::vector<std::string>& ids) {
        JSON rows = JSON::array();
        for (const std::string& id : ids) rows.push_back({{"id", id}});
        return {{"data", rows}};
    }

    AppStateTestStore fixture;
    std::shared_ptr<RecordingInventoryRequester> requester = std::make_shared<RecordingInventoryRequester>();
};

TEST_F(CodexThreadInventoryTest, theKnownThreadsAreTheLocalCodexCardsOfThisHome) {
    // The prefix is cut off, so "codexapp:a" becomes "a". Card "b" contributes both its own id and
    // "b-thread", since either may be the thread's id, while the empty provider id of "c" adds
    // nothing.
    codexCard("codexapp:a");
    codexCard("b").providerSessionId = "b-thread";
    codexCard("c").providerSessionId = "";
    codexCard("elsewhere").transcriptPath = "/other-home/sessions/x.jsonl";
    // The home matches despite the different case, so "here" is kept, while the transcript under
    // another home excludes "elsewhere". The remote card and the one that isn't codex are left out
    // too.
    codexCard("here").transcriptPath = "/CODEX-HOME/sessions/y.jsonl";
    SessionSnapshot& remote = codexCard("remote:h:r");
    remote.remoteHostId = "h";
    fixture.addCard("claude-card");
    EXPECT_EQ(watch().codexInventoryThreadIds(), (std::set<std::string>{"a", "b", "b-thread", "c", "here"}));
}

TEST_F(CodexThreadInventoryTest, aTranscriptReachedThroughALinkStillCountsAsThisHome) {
    testing::TemporaryFolder root("torvel-codex-links");
    std::filesystem::create_directories(root.file("real/sessions"));
    std::filesystem::create_symlink(root.file("real"), root.file("linked"));
    // The home is given through the link and the transcript by its real path; as plain text they
    // share no prefix, so both have to be resolved before they are compared.
    watch().codexAppServerHomeOverride = root.file("linked");
    codexCard("through-link").transcriptPath = root.file("real/sessions/x.jsonl");
    codexCard("other").transcriptPath = root.file("other/x.jsonl");
    EXPECT_EQ(watch().codexInventoryThreadIds(), (std::set<std::string>{"through-link"}));

    // The existing part is resolved and the missing rest, "new/file", is appended as it stands,
    // because a transcript may be named before its file exists.
    EXPECT_EQ(CodexLinkResolution::resolvingCodexLinks(root.file("linked/sessions/new/file")),
              root.file("real/sessions/new/file"));
    // A path with ".." gives no result even though its target exists.
    EXPECT_EQ(CodexLinkResolution::resolvingCodexLinks(root.file("linked/../real")), std::nullopt);
    // A missing file is acceptable but a link to nowhere is not: where the path really leads can't
    // be told, so there is no result.
    std::filesystem::create_symlink(root.file("nowhere"), root.file("dangling"));
    EXPECT_EQ(CodexLinkResolution::resolvingCodexLinks(root.file("dangling/x")), std::nullopt);
}

TEST_F(CodexThreadInventoryTest, fewMissingThreadsAreReadOneByOneAndManyCostTheLongList) {
    struct Case {
        const char* name;
        int missing;
        std::vector<std::string> expected;
    };
    // Each request is compared as its method followed by its params, whose keys are in
    // alphabetical order.
    std::vector<std::string> threeReads = {R"(thread/list {"limit":10})"};
    for (const char* id : {"m0", "m1", "m2"}) {
        threeReads.push_back(std::string(R"(thread/read {"includeTurns":false,"threadId":")") + id + "\"}");
    }
    // Three missing threads cost three reads after the short list, and eleven cost one long list
    // of 50 instead. The exact point of change between them is not pinned here.
    const std::vector<Case> cases = {
        {"none missing", 0, {R"(thread/list {"limit":10})"}},
        {"three missing", 3, threeReads},
        {"eleven missing", 11, {R"(thread/list {"limit":10})", R"(thread/list {"limit":50})"}},
    };
    for (const Case& each : cases) {
        // A new store for each case, so the cards of one don't count as missing threads in the
        // next.
        AppStateTestStore local;
        local.environment.settings->set(true, "cli_enabled_codex");
        auto asked = std::make_shared<RecordingInventoryRequester>();
        CodexAppServerWatch& poll = local.store->codexAppServer();
        poll.codexInventoryRequesterOverride = asked;
        SessionSnapshot& listedCard = local.addCard("listed");
        listedCard.source = "codex";
        listedCard.providerSessionId = "listed";
        for (int index = 0; index < each.missing; ++index) {
            // A card that knows its thread, so a read of it would change nothing.
            SessionSnapshot& known = local.addCard("m" + std::to_string(index));
            known.source = "codex";
            known.providerSessionId = "m" + std::to_string(index);
        }
        poll.pollCodexAppServerThreads();
        // The short list names just "listed", which makes the "m" cards the missing ones.
        asked->answer(list({"listed"}));
        // An answer may send the next request, so this goes on until nothing is open. Reads go out
        // one at a time, which makes the last one sent also the one that answer() replies to.
        while (asked->unanswered() > 0) {
            const std::string& method = asked->sent.back().method;
            if (method == "thread/read") {
                // Echoes the id that was asked for and adds no other field; a different id or a
                // field the card lacks would send the poll to the long list.
                asked->answer({{"thread", {{"id", asked->sent.back().params["threadId"]}}}});
            } else {
                asked->answer(list({}));
            }
        }
        EXPECT_EQ(asked->requests(), each.expected) << each.name;
        EXPECT_FALSE(poll.pollRunning()) << each.name;
        for (const RecordingInventoryRequester::Sent& sent : asked->sent) EXPECT_EQ(sent.timeout, 10) << each.name;
    }
}

TEST_F(CodexThreadInventoryTest, aReadOfAnotherThreadOrOneThatWouldFillItsCardFallsBackToTheLongList) {
    codexCard("m1");
    codexCard("m2");
    watch().pollCodexAppServerThreads();
    requester->answer(list({}));
    // The reply is for another thread, so the reads are given up: the long list follows at once
    // and m2 is never read in this poll.
    requester->answer({{"thread", {{"id", "someone-else"}}}});
    requester->answer(list({}));
    EXPECT_EQ(requester->sent.back().params, JSON({{"limit", 50}}));

    watch().pollCodexAppServerThreads();
    requester->answer(list({}));
    // The folder is something m1 lacks, so applying it would change the card. The poll asks for
    // the long list and leaves the change to the row found there.
    requester->answer({{"thread", {{"id", "m1"}, {"cwd", "/work"}}}});
    ASSERT_EQ(requester->sent.back().params, JSON({{"limit", 50}})) << "a read never changes a card itself";
    EXPECT_FALSE(fixture.store->sessionMap().at("m1").cwd);
    // Closes the open request so that this poll ends; the next one would otherwise return at once
    // and leave nothing to fail.
    requester->answer(list({}));

    watch().pollCodexAppServerThreads();
    requester->fail(CodexAppServerError::requestTimedOut());
    EXPECT_FALSE(watch().pollRunning()) << "a failed list ends the poll quietly";
}

TEST_F(CodexThreadInventoryTest, onePollAtATimeAndNoneAppliesAfterTheStop) {
    codexCard("t1");
    watch().pollCodexAppServerThreads();
    watch().pollCodexAppServerThreads();
    EXPECT_EQ(requester->sent.size(), 1u) << "a tick while a poll runs returns at once";

    watch().stopCodexAppServerPoll();
    // The request was sent before the stop, and its completion still runs. It must neither fill
    // the card nor ask for m-ore threads, so the count stays at 1.
    requester->answer({{"data", {{{"id", "t1"}, {"name", "Late title"}}}}});
    EXPECT_FALSE(fixture.store->sessionMap().at("t1").sessionTitle) << "a poll from before the stop applies nothing";
    EXPECT_EQ(requester->sent.size(), 1u);

    fixture.environment.settings->set(false, "cli_enabled_codex");
    watch().pollCodexAppServerThreads();
    EXPECT_EQ(requester->sent.size(), 1u) << "no poll while Codex is off";
}

TEST_F(CodexThreadInventoryTest, aListedRowFillsWhatItsCardLacks) {
    SessionSnapshot& known = codexCard("t1");
    // Already set, so the row's "/new" must not replace it; the title, transcript, bundle and
    // provider id are empty and get filled.
    known.cwd = "/kept";
    watch().pollCodexAppServerThreads();
    requester->answer({{"data",
                        {{{"id", "t1"}, {"name", "Refactor parser"}, {"cwd", "/new"}, {"path", "/codex-home/t1.jsonl"},
                          {"source", "vscode"}}}}});
    const SessionSnapshot& filled = fixture.store->sessionMap().at("t1");
    EXPECT_EQ(filled.sessionTitle, "Refactor parser");
    EXPECT_EQ(filled.sessionTitleSource, SessionTitleSource::codexAppServerThreadName);
    EXPECT_EQ(filled.cwd, "/kept");
    EXPECT_EQ(filled.transcriptPath, "/codex-home/t1.jsonl");
    EXPECT_EQ(filled.termBundleId, "com.openai.codex");
    EXPECT_EQ(filled.providerSessionId, "t1");
}

TEST(CodexThreadRowFill, theDesktopAppsProvenanceIsFilledOnlyForItsOwnRowsAndCards) {
    SessionSnapshot card(timePointFromSecondsSince1970(1'700'000'000), TorvelClock::system());
    card.source = "codex";
    // With the provider id already in place the row has no id to fill in, which lets the empty()
    // checks below speak for the other fields alone.
    card.providerSessionId = "t";
    const auto fill = [&](const JSON& row) {
        return CodexThreadRowFill::make("t", *AnyCodableLike::from(row).asObject(), card);
    };
    EXPECT_EQ(fill({{"source", "vscode"}}).termBundleId, "com.openai.codex");
    // The source is the same as in the line above, so it is the originator that rules the desktop
    // app out.
    EXPECT_EQ(fill({{"source", "vscode"}, {"originator", "codex_cli_rs"}}).termBundleId, std::nullopt)
        << "a command-line originator";
    EXPECT_EQ(fill({{"source", "cli"}}).termBundleId, std::nullopt);
    EXPECT_TRUE(fill({{"source", "cli"}}).empty());

    card.termBundleId = "com.openai.codex";
    // The card already has the right bundle id, but merely as a guess, so the fill has nothing to
    // set and confirms it instead.
    card.codexAppBundleIsProcessGuess = true;
    EXPECT_TRUE(fill({{"source", "vscode"}}).promotesBundleGuess) << "the guess is confirmed";
    // The guess flag from above is still set; being daemon-hosted outweighs it, and the same row
    // now gives nothing at all.
    card.codexDaemonHosted = true;
    EXPECT_TRUE(fill({{"source", "vscode"}}).empty()) << "a daemon-hosted card is a terminal's";

    card.sessionTitle = "Same";
    EXPECT_EQ(fill({{"name", "Same"}}).title, std::nullopt);
    // A name of spaces counts as no name, so it can't replace the title the card has.
    EXPECT_EQ(fill({{"name", "   "}}).title, std::nullopt);
}

} // namespace
} // namespace torvel
