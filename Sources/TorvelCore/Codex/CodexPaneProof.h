#pragma once

#include "TorvelCore/Codex/CodexPaneSeat.h"
#include "TorvelCore/Jump/HerdrUnjoinableOccupant.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/UUID.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Which herdr pane shows a Codex card that the app-server daemon hosts, proven without any
// session id from herdr: from the pane rows nobody joined, the Codex processes in herdr panes and
// the card's folder, title and thread. A pane is proven only when the evidence singles it out.
namespace CodexPaneProof {

struct Process {
    std::int32_t pid = 0;
    std::string executablePath;
    std::vector<std::string> arguments;   // program first
    TimePoint startedAt;
    std::string cwd;
    std::string paneID;

    bool operator==(const Process&) const = default;
};

struct Candidate {
    std::string paneID;
    std::optional<Process> process;   // present when a process proved the pane

    bool operator==(const Candidate&) const = default;
};

// How an interactive Codex was started: resuming a thread, or bare.
struct Launch {
    enum class Kind { resume, bare };
    Kind kind = Kind::bare;
    std::optional<UUID> thread;   // the resumed thread

    static Launch resume(UUID thread) { return Launch{Kind::resume, thread}; }
    static Launch bare() { return Launch{Kind::bare, std::nullopt}; }

    bool operator==(const Launch&) const = default;
};

// What the folder-and-title evidence held for one card, for the diagnostic log.
struct Counts {
    std::int64_t codexRows = -1;
    std::int64_t folderMatches = -1;
    std::int64_t titleMatches = -1;
    bool cardTitlePresent = false;
    bool lineCut = false;

    std::string logLine() const;

    bool operator==(const Counts&) const = default;
};

enum class TitleAssessment { matches, inconclusive, contradicts };

std::optional<Launch> launch(const std::string& executablePath, const std::vector<std::string>& arguments);
bool isInteractive(const std::string& executablePath, const std::vector<std::string>& arguments);

std::vector<Candidate> candidates(const CodexPaneSeat::Card& card, const std::vector<HerdrUnjoinableOccupant>& rows,
                                  const std::vector<Process>& processes);
// Cards with exactly one candidate whose pane no other card names.
std::map<std::string, Candidate> provenCandidates(const std::vector<CodexPaneSeat::Card>& cards,
                                                  const std::vector<HerdrUnjoinableOccupant>& rows,
                                                  const std::set<std::string>& unavailablePanes,
                                                  const std::vector<Process>& processes);

TitleAssessment titleAssessment(const std::optional<std::string>& line, const std::optional<std::string>& cardTitle,
                                const std::optional<std::string>& cardCWD);
bool titleMatches(const HerdrUnjoinableOccupant& row, const std::optional<std::string>& cardCWD,
                  const std::optional<std::string>& cardTitle);
// No row list gives -1 for every count.
Counts counts(const std::optional<std::vector<HerdrUnjoinableOccupant>>& rows, const std::optional<std::string>& cardCWD,
              const std::optional<std::string>& cardTitle);

} // namespace CodexPaneProof

} // namespace torvel
