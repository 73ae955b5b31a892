/*
 * Checks how a Codex card is matched to the terminal pane that runs its conversation. Evidence
 * comes from two sources: the title a pane shows, which can match, contradict or leave the
 * question open, and the Codex process in the pane, whose launch may tie it to a thread.
 * `candidates` combines both for one card, and the proof over several cards keeps only matches
 * that are unique in both directions. Titles and launches are tested alone first, then the
 * combination, and last the counts written to the log.
 */
#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Codex/CodexPaneSeat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;
using CodexPaneProof::Candidate;
using CodexPaneProof::Process;
using CodexPaneProof::TitleAssessment;
using Row = HerdrUnjoinableOccupant;

namespace {

constexpr const char* folder = "/work/webapp";
const std::string title = "Fix login";
// A version-4 id, which carries no creation time. It can therefore be tied to a process only by an
// explicit resume.
const std::string resumed = "0199A3F2-7C1B-4D40-9E55-3A1B2C3D4E5F";

// A version-7 id created `milliseconds` after 1970.
std::string version7At(std::uint64_t milliseconds) {
    UUID id = *UUID::fromString("00000000-0000-7000-8000-0000000000AA");
    // A version-7 id keeps its milliseconds in the first six bytes, highest byte first, so the
    // loop fills from byte 5 down to 0. For 0x0102 it writes 02 to byte 5 and 01 to byte 4. The
    // version digit sits in byte 6 and is not touched.
    for (int index = 5; index >= 0; --index) {
        id.bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(milliseconds & 0xFF);
        milliseconds >>= 8;
    }
    return id.uuidString();
}

Row codexRow(std::string pane, std::optional<std::string> line, std::optional<std::string> cwd = folder) {
    return Row{std::move(pane), std::move(cwd), std::move(line), "codex"};
}

// The process always runs in `folder`, so the tests vary only its pane, launch, start time and
// pid.
Process process(std::string pane, std::vector<std::string> arguments, TimePoint started, std::int32_t pid = 40) {
    return Process{pid, "/usr/local/bin/codex", std::move(arguments), started, folder, std::move(pane)};
}

} // namespace

// The three outcomes matter later: a contradicting title rules a pane out even against a matching
// process, while an inconclusive one leaves room for a process to prove it.
TEST(CodexPaneProof, assessesPaneTitlesAgainstTheCard) {
    const std::string sixty = "Refactor the session list so that every card keeps its row ok";   // 61 characters
    const std::string fortyEight(48, 'a');
    const std::string fortyNine(49, 'b');
    struct Case {
        const char* name;
        std::optional<std::string> line;
        std::optional<std::string> cardTitle;
        TitleAssessment expected;
    };
    // Titles of up to 48 characters are compared whole, and longer ones as their first 45 plus
    // three dots, again 48. So 49 letters shown in full contradict the card, because a pane would
    // have cut them. A line ending in an ellipsis matches only if the cut falls after the
    // separator, within the folder. If the title itself is cut, an agreeing start such as `Fix lo`
    // stays inconclusive, since other titles could begin alike, and a differing one contradicts.
    const std::vector<Case> cases = {
        {"spinner, title and folder", "\u280B Fix login | webapp", title, TitleAssessment::matches},
        {"a status glyph", "\u25CF Fix login | webapp", title, TitleAssessment::matches},
        {"behind the action prefix", "[ ! ] Action Required | Fix login | webapp", title, TitleAssessment::matches},
        {"the quiet prefix without a second separator", "[ . ] Action Required | Fix login", title,
         TitleAssessment::inconclusive},
        {"only the folder", "webapp", title, TitleAssessment::inconclusive},
        {"only spinner frames", "\u280B\u2819\u2839", title, TitleAssessment::inconclusive},
        {"another conversation", "Write docs | webapp", title, TitleAssessment::contradicts},
        {"a trailing spinner frame", "Fix login \u2839 | webapp", title, TitleAssessment::matches},
        {"no card title", "Fix login | webapp", std::nullopt, TitleAssessment::inconclusive},
        {"a blank card title", "Fix login | webapp", "  ", TitleAssessment::inconclusive},
        {"no pane title", std::nullopt, title, TitleAssessment::inconclusive},
        {"a cut line that shows the folder's start", "Fix login | web\u2026", title, TitleAssessment::matches},
        {"a cut line of the title alone", "Fix lo\u2026", title, TitleAssessment::inconclusive},
        {"a cut line of another title", "Write do\u2026", title, TitleAssessment::contradicts},
        {"48 characters are compared whole", fortyEight + " | webapp", fortyEight, TitleAssessment::matches},
        {"49 characters are cut to 45 and dots", fortyNine.substr(0, 45) + "... | webapp", fortyNine,
         TitleAssessment::matches},
        {"a long title shown whole contradicts", fortyNine + " | webapp", fortyNine, TitleAssessment::contradicts},
        {"a 60-character title, cut", sixty.substr(0, 45) + "... | webapp", sixty, TitleAssessment::matches},
        {"a prefix of the cut title", sixty.substr(0, 30) + "\u2026", sixty, TitleAssessment::inconclusive},
        {"a cut line past the cut title", sixty.substr(0, 30) + "x\u2026", sixty, TitleAssessment::contradicts},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CodexPaneProof::titleAssessment(testCase.line, testCase.cardTitle, std::string(folder)), testCase.expected)
            << testCase.name;
    }
}

TEST(CodexPaneProof, classifiesInteractiveLaunches) {
    struct Case {
        const char* name;
        std::string executable;
        std::vector<std::string> arguments;
        std::optional<CodexPaneProof::Launch> expected;
    };
    // The executable needs an absolute path, and its file name may be in capitals, but the first
    // argument must be exactly `codex`. A resume takes one thread id and nothing after it, so an
    // extra `-m` or `--last` in place of the id disqualifies the launch. Copies inside an app
    // bundle or the daemon's package are not interactive, even when started bare.
    const std::vector<Case> cases = {
        {"resume", "/usr/local/bin/codex", {"codex", "resume", resumed},
         CodexPaneProof::Launch::resume(*UUID::fromString(resumed))},
        {"resume with an option", "/usr/local/bin/codex", {"codex", "resume", resumed, "-m"}, std::nullopt},
        {"resume of no id", "/usr/local/bin/codex", {"codex", "resume", "--last"}, std::nullopt},
        {"bare", "/usr/local/bin/codex", {"codex"}, CodexPaneProof::Launch::bare()},
        {"the executable in capitals", "/opt/CODEX", {"codex"}, CodexPaneProof::Launch::bare()},
        {"inside an app bundle", "/Applications/Codex.app/Contents/Resources/codex", {"codex"}, std::nullopt},
        {"the daemon's package", "/home/u/.codex/packages/app-server-daemon/bin/codex", {"codex"}, std::nullopt},
        {"a relative executable", "bin/codex", {"codex"}, std::nullopt},
        {"another program", "/usr/bin/node", {"codex"}, std::nullopt},
        {"the vector's program in capitals", "/usr/local/bin/codex", {"CODEX"}, std::nullopt},
        {"an exec run", "/usr/local/bin/codex", {"codex", "exec", "x"}, std::nullopt},
        {"no vector", "/usr/local/bin/codex", {}, std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(CodexPaneProof::launch(testCase.executable, testCase.arguments), testCase.expected) << testCase.name;
        // `isInteractive` has to agree with `launch` in every row, so that neither can change its
        // rules alone.
        EXPECT_EQ(CodexPaneProof::isInteractive(testCase.executable, testCase.arguments), testCase.expected.has_value())
            << testCase.name;
    }
}

TEST(CodexPaneProof, provesAPaneByTheProcessThatCreatedOrResumedTheThread) {
    const TimePoint started = timePointFromSecondsSince1970(1'760'000'000);
    // The same instant as `started`, in the milliseconds that version-7 ids carry.
    const std::uint64_t startedMs = 1'760'000'000'000ULL;
    // p1's title shows only the folder, so only a process can prove it; p2 shows the card's title.
    const std::vector<Row> rows{codexRow("p1", "webapp"), codexRow("p2", "Fix login | webapp")};
    struct Case {
        const char* name;
        std::string thread;
        std::vector<Process> processes;
        std::vector<Candidate> expected;
    };
    const Process resumeP1 = process("p1", {"codex", "resume", resumed}, started);
    const Process bareP1 = process("p1", {"codex"}, started);
    // A bare launch counts only if the thread was created at the start or shortly after: 1 s later
    // is accepted, 6 s later is not, and a thread older than the process is refused even by 1 s.
    // Process proof wins outright, so p2 is absent from those results although its title matches.
    // Without it the title decides, and the candidate carries no process. Two processes resuming
    // one thread cancel each other, which is why p2 comes back without process 42.
    const std::vector<Case> cases = {
        {"resume of the card's thread", resumed, {resumeP1}, {{"p1", resumeP1}}},
        {"a bare launch at the thread's creation", version7At(startedMs), {bareP1}, {{"p1", bareP1}}},
        {"a bare launch 1 s before the creation", version7At(startedMs + 1000), {bareP1}, {{"p1", bareP1}}},
        {"a bare launch 6 s before the creation", version7At(startedMs + 6000), {bareP1}, {{"p2", std::nullopt}}},
        {"a bare launch 1 s after the creation", version7At(startedMs - 1000), {bareP1}, {{"p2", std::nullopt}}},
        {"a version-4 thread never matches a bare launch", resumed, {bareP1}, {{"p2", std::nullopt}}},
        {"two processes resuming the thread", resumed,
         {process("p3", {"codex", "resume", resumed}, started, 41), process("p2", {"codex", "resume", resumed}, started, 42)},
         {{"p2", std::nullopt}}},
    };
    for (const Case& testCase : cases) {
        const CodexPaneSeat::Card card("k", std::string(folder), title, testCase.thread);
        EXPECT_EQ(CodexPaneProof::candidates(card, rows, testCase.processes), testCase.expected) << testCase.name;
    }

    // A process in a pane without an eligible row, or whose row shows another title, proves nothing.
    const std::vector<Row> contradicting{codexRow("p1", "Write docs | webapp")};
    const Process resumeInP1 = process("p1", {"codex", "resume", resumed}, started);
    const CodexPaneSeat::Card card("k", std::string(folder), title, resumed);
    EXPECT_TRUE(CodexPaneProof::candidates(card, contradicting, {resumeInP1}).empty());
    // Two rows with the same pane id make the pane ambiguous, so it is dropped even though title
    // and process agree.
    const std::vector<Row> twice{codexRow("p1", "Fix login | webapp"), codexRow("p1", "Fix login | webapp")};
    EXPECT_TRUE(CodexPaneProof::candidates(card, twice, {resumeInP1}).empty());
    // The title fits, but the row belongs to another agent, so the pane is not eligible.
    const std::vector<Row> notCodex{Row{"p1", std::string(folder), "Fix login | webapp", "claude"}};
    EXPECT_TRUE(CodexPaneProof::candidates(card, notCodex, {}).empty());
    const CodexPaneSeat::Card noThread("k", std::string(folder), title, "not-a-uuid");
    const std::vector<Row> shown{codexRow("p2", "Fix login | webapp")};
    // A thread that is no UUID can match no process, so the resume in p1 is ignored and only the
    // title speaks for p2.
    EXPECT_EQ(CodexPaneProof::candidates(noThread, shown, {resumeInP1}), (std::vector<Candidate>{{"p2", std::nullopt}}));
}

TEST(CodexPaneProof, provesOnlyPanesNoOtherCardClaims) {
    // p1 and p3 show the same title, and only their folders tell them apart, which is what splits
    // them between cards a and c.
    const std::vector<Row> rows{codexRow("p1", "Fix login | webapp"), codexRow("p2", "Write docs | webapp"),
                                codexRow("p3", "Fix login | webapp", "/work/other")};
    const std::vector<CodexPaneSeat::Card> cards{
        {"a", std::string(folder), title},
        {"b", std::string(folder), std::string("Write docs")},
        {"c", std::string("/work/other"), title},
    };
    EXPECT_EQ(CodexPaneSeat::provenSeats(cards, rows, {}, {}),
              (std::map<std::string, std::string>{{"a", "p1"}, {"b", "p2"}, {"c", "p3"}}));
    // Excluded panes are dropped by the proof over all cards.
    EXPECT_EQ(CodexPaneSeat::provenSeats(cards, rows, {"p2"}, {}),
              (std::map<std::string, std::string>{{"a", "p1"}, {"c", "p3"}}));
    // Two cards whose one candidate is the same pane: neither is proven.
    const std::vector<CodexPaneSeat::Card> twins{{"a", std::string(folder), title}, {"d", std::string(folder), title}};
    // Both cards fit only p1. Giving it to either would be a guess, so neither gets it.
    EXPECT_TRUE(CodexPaneProof::provenCandidates(twins, rows, {}, {}).empty());
    // A card with two candidates is not proven either.
    const std::vector<Row> doubled{codexRow("p1", "Fix login | webapp"), codexRow("p4", "Fix login | webapp")};
    // The reverse case: one card fits both p1 and p4, and the proof does not pick the first.
    EXPECT_TRUE(CodexPaneProof::provenCandidates({cards[0]}, doubled, {}, {}).empty());
}

TEST(CodexPaneProof, countsTheEvidenceForTheLog) {
    // Without any rows to look at, the counts are -1, which keeps "not known" apart from a real
    // count of zero.
    EXPECT_EQ(CodexPaneProof::counts(std::nullopt, std::string(folder), title).logLine(),
              "codex pane proof codexRows=-1 folderMatches=-1 titleMatches=-1 cardTitlePresent=true lineCut=false");
    const std::vector<Row> rows{codexRow("p1", "Fix login | webapp"), codexRow("p2", "Other | webapp"),
                                codexRow("p3", "Fix login | x", "/elsewhere")};
    // p1 and p2 lie in the folder, and of those only p1 shows the title. p3 shows it too, but from
    // another folder, so it adds to the Codex rows alone.
    EXPECT_EQ(CodexPaneProof::counts(rows, std::string(folder), title).logLine(),
              "codex pane proof codexRows=3 folderMatches=2 titleMatches=1 cardTitlePresent=true lineCut=false");
    const std::vector<Row> cut{codexRow("p1", "Fix lo\u2026")};
    const CodexPaneProof::Counts cutCounts = CodexPaneProof::counts(cut, std::string(folder), std::nullopt);
    // The ellipsis marks the line as cut even though there is no card title to compare it with.
    EXPECT_TRUE(cutCounts.lineCut);
    EXPECT_FALSE(cutCounts.cardTitlePresent);
    const std::string long49(49, 'b');
    const std::vector<Row> cutTitle{codexRow("p1", long49.substr(0, 45) + "... | webapp")};
    // The three dots of a title shortened to 48 characters count as a cut too, although the folder
    // after them is complete.
    EXPECT_TRUE(CodexPaneProof::counts(cutTitle, std::string(folder), long49).lineCut);
}
