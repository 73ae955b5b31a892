/*
 * Pairs Codex cards with herdr panes from two kinds of evidence: the processes running in panes,
 * and the folder and title of the pane rows. For each card candidatesAmong tries the processes
 * first and otherwise falls back to folderAndTitleProof, which may name several panes. candidates
 * answers for one card alone, while provenCandidates runs all cards over the same rows and keeps a
 * pairing only when it is unique from both sides. launch decides which command lines count as an
 * interactive Codex at all.
 */
#include "TorvelCore/Codex/CodexPaneProof.h"

#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::CodexPaneProof {

namespace {

constexpr double bareLaunchWindow = 5;

bool foldersMatch(const std::optional<std::string>& one, const std::optional<std::string>& other) {
    const std::optional<std::string> first = HerdrStrategy::normalizedFolder(one);
    return first && first == HerdrStrategy::normalizedFolder(other);
}

// Rows of panes listed once, whose agent herdr names Codex.
std::vector<HerdrUnjoinableOccupant> eligibleRows(const std::vector<HerdrUnjoinableOccupant>& rows,
                                                  const std::set<std::string>& excluded = {}) {
    // Counts every row before the agent is looked at, so a pane listed once as "codex" and once as
    // something else is dropped altogether.
    std::map<std::string, int> perPane;
    for (const HerdrUnjoinableOccupant& row : rows) ++perPane[row.paneID];
    std::vector<HerdrUnjoinableOccupant> eligible;
    for (const HerdrUnjoinableOccupant& row : rows) {
        if (perPane[row.paneID] == 1 && row.agent == std::optional<std::string>("codex") && !excluded.contains(row.paneID)) {
            eligible.push_back(row);
        }
    }
    return eligible;
}

// A version-7 id of the standard variant made within five seconds after the process started:
// a bare Codex that created this thread.
bool createdBy(const UUID& thread, TimePoint startedAt) {
    // The version is the high half of byte 6, and the variant is the top two bits of byte 8, which
    // must be 10.
    if ((thread.bytes[6] >> 4) != 7 || (thread.bytes[8] & 0xC0) != 0x80) return false;
    std::uint64_t milliseconds = 0;
    // The first six bytes of a version-7 id are Unix milliseconds, highest byte first: 00 00 00 00
    // 03 E8 gives 1000, which is 1.0 second.
    for (std::size_t index = 0; index < 6; ++index) milliseconds = milliseconds << 8 | thread.bytes[index];
    const double offset = static_cast<double>(milliseconds) / 1000 - secondsSince1970(startedAt);
    // An id older than the process is refused too. For a start at 100 s, a thread made at 104 s
    // fits, but one from 99 s or 106 s does not.
    return offset >= 0 && offset <= bareLaunchWindow;
}

bool launchMatches(const Process& process, const UUID& thread) {
    const std::optional<Launch> started = launch(process.executablePath, process.arguments);
    if (!started) return false;
    // A resumed thread is named on the command line, so the id alone decides. A bare start names
    // none and has to be tied to the thread by time.
    if (started->kind == Launch::Kind::resume) return started->thread == thread;
    return createdBy(thread, process.startedAt);
}

// Returns every row that fits and leaves it to the caller to insist on a single one.
std::vector<Candidate> folderAndTitleProof(const CodexPaneSeat::Card& card,
                                           const std::vector<HerdrUnjoinableOccupant>& eligible) {
    std::vector<Candidate> found;
    for (const HerdrUnjoinableOccupant& row : eligible) {
        if (foldersMatch(card.cwd, row.cwd) &&
            titleAssessment(row.terminalTitleStripped, card.title, card.cwd) == TitleAssessment::matches) {
            found.push_back(Candidate{row.paneID, std::nullopt});
        }
    }
    return found;
}

std::vector<Candidate> candidatesAmong(const CodexPaneSeat::Card& card, const std::vector<HerdrUnjoinableOccupant>& eligible,
                                       const std::vector<Process>& processes) {
    const std::optional<UUID> thread = UUID::fromString(card.threadID);
    // A card's threadID may be its key and so no UUID. Process evidence is then skipped, but
    // folder and title can still prove a pane.
    if (thread && HerdrStrategy::normalizedFolder(card.cwd)) {
        std::vector<const Process*> matching;
        for (const Process& process : processes) {
            if (process.pid > 0 && !process.paneID.empty() && foldersMatch(process.cwd, card.cwd) &&
                launchMatches(process, *thread)) {
                matching.push_back(&process);
            }
        }
        // Two fitting processes prove nothing, even in the same pane; the card then depends on
        // folder and title.
        if (matching.size() == 1) {
            const Process& process = *matching.front();
            const auto row = std::find_if(eligible.begin(), eligible.end(),
                                          [&](const HerdrUnjoinableOccupant& r) { return r.paneID == process.paneID; });
            // An inconclusive title is enough here because the process already ties the thread to
            // the pane. Only a contradicting title, another folder or an ineligible row rejects
            // it.
            if (row != eligible.end() && foldersMatch(row->cwd, card.cwd) &&
                titleAssessment(row->terminalTitleStripped, card.title, card.cwd) != TitleAssessment::contradicts) {
                return {Candidate{process.paneID, process}};
            }
        }
    }
    return folderAndTitleProof(card, eligible);
}

} // namespace

std::optional<Launch> launch(const std::string& executablePath, const std::vector<std::string>& arguments) {
    // Lowercasing makes the path checks below ignore case; the program name in the arguments is
    // still compared exactly.
    const std::string executable = Text::lowercased(PathString::standardized(executablePath, TorvelHome::current().path));
    if (!executable.starts_with('/') || PathString::lastPathComponent(executable) != "codex" ||
        Text::contains(executable, ".app/contents/")) {
        return std::nullopt;
    }
    const std::vector<std::string> components = Text::split(executable, '/', true);
    // Compares whole path components, so a folder whose name merely contains this word does not
    // rule the executable out.
    if (std::find(components.begin(), components.end(), "app-server-daemon") != components.end()) return std::nullopt;
    if (arguments.empty() || PathString::lastPathComponent(arguments.front()) != "codex") return std::nullopt;
    // The argument count must be exact. "codex resume" with a UUID is a resume, whereas "codex
    // resume --last" or "codex" with any option gives none.
    if (arguments.size() == 3 && arguments[1] == "resume") {
        if (const std::optional<UUID> thread = UUID::fromString(arguments[2])) return Launch::resume(*thread);
        return std::nullopt;
    }
    if (arguments.size() == 1) return Launch::bare();
    return std::nullopt;
}

bool isInteractive(const std::string& executablePath, const std::vector<std::string>& arguments) {
    return launch(executablePath, arguments).has_value();
}

std::vector<Candidate> candidates(const CodexPaneSeat::Card& card, const std::vector<HerdrUnjoinableOccupant>& rows,
                                  const std::vector<Process>& processes) {
    return candidatesAmong(card, eligibleRows(rows), processes);
}

std::map<std::string, Candidate> provenCandidates(const std::vector<CodexPaneSeat::Card>& cards,
                                                  const std::vector<HerdrUnjoinableOccupant>& rows,
                                                  const std::set<std::string>& unavailablePanes,
                                                  const std::vector<Process>& processes) {
    // Unavailable panes go before the search, so a card that fits two panes can still be proven
    // when one of them is unavailable.
    const std::vector<HerdrUnjoinableOccupant> eligible = eligibleRows(rows, unavailablePanes);
    std::vector<std::vector<Candidate>> perCard;
    perCard.reserve(cards.size());
    std::map<std::string, int> claims;
    for (const CodexPaneSeat::Card& card : cards) {
        perCard.push_back(candidatesAmong(card, eligible, processes));
        // Cards with several candidates claim all of them. If one card finds panes 1 and 2 and
        // another finds only 2, neither is proven.
        for (const Candidate& candidate : perCard.back()) ++claims[candidate.paneID];
    }
    std::map<std::string, Candidate> proven;
    // Needs the claims of all cards, hence a second loop; the order of the cards then has no
    // effect on which panes are contested.
    for (std::size_t index = 0; index < cards.size(); ++index) {
        const std::vector<Candidate>& found = perCard[index];
        if (found.size() == 1 && claims[found.front().paneID] == 1) proven.insert_or_assign(cards[index].key, found.front());
    }
    return proven;
}

} // namespace torvel::CodexPaneProof
