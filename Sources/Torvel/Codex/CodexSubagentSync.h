#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The latest activity of one child seen in its parent's rollout tail.
struct CodexSubagentChildEntry {
    std::string kind;  // "started", "interacted" or "completed"
    TimePoint at{};
    std::uint64_t recordEnd = 0;  // just past the record's line

    bool operator==(const CodexSubagentChildEntry&) const = default;
};

// What the last read of a parent's rollout left, so the next read continues where it ended.
struct CodexSubagentRecordsRead {
    ProgressFileSignature signature;
    std::map<std::string, CodexSubagentChildEntry> latest;
    std::uint64_t originEnd = 0;
    std::optional<std::string> turnID;

    bool operator==(const CodexSubagentRecordsRead&) const = default;
};

// One read of a parent rollout's tail, made off the main thread.
struct CodexParentRolloutTail {
    ProgressFileSignature signature;
    std::uint64_t tailStart = 0;
    bool cachedValid = false;
    std::uint64_t scanFrom = 0;
    TranscriptOriginWindow window;
    std::optional<std::string> finalTurnID;
};

namespace CodexParentRollouts {

inline constexpr std::size_t tailBytes = 131'072;

// Reads and scans the tail from where the memo ended, when it still continues the same file.
// None when the file is unreadable or empty, or changed while it was read.
std::optional<CodexParentRolloutTail> readParentRolloutTail(const std::string& path, const ProgressFileSignature& signature,
                                                            const std::optional<CodexSubagentRecordsRead>& memo);

// Whether the window may go to the done engine: only a read that continues what it took before.
bool feedsDoneEngine(const CodexParentRolloutTail& tail, const std::optional<DoneActivityFrontier>& frontier);

// The children's latest activity after this read; entries whose record left the tail drop out.
std::map<std::string, CodexSubagentChildEntry> childMap(const CodexParentRolloutTail& tail,
                                                        const std::optional<CodexSubagentRecordsRead>& memo);

// Moves the card's existing rows by what the children did; never adds a row. True when one changed.
bool applyChildMap(SessionSnapshot& card, const std::map<std::string, CodexSubagentChildEntry>& latest);

} // namespace CodexParentRollouts

// What the sync needs of the store (main thread).
class CodexSubagentSyncHost {
public:
    virtual ~CodexSubagentSyncHost() = default;
    virtual std::vector<std::pair<std::string, SessionSnapshot>> sessionPairs() const = 0;
    virtual std::optional<SessionSnapshot> card(const std::string& key) const = 0;
    virtual void storeCard(const std::string& key, const SessionSnapshot& card) = 0;
    virtual void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& key) = 0;
    virtual void ingestDoneOrigins(const TranscriptOriginWindow& window, const std::string& key) = 0;
    // A read that landed later changed cards: the store refreshes and saves.
    virtual void landedChanges() = 0;
};

// Keeps Codex parents' subagent rows in step with what their rollouts say. An unchanged rollout is
// answered from memory at once; a changed one is read on the thread pool and applied when it lands.
class CodexSubagentSync final : public QObject {
public:
    explicit CodexSubagentSync(CodexSubagentSyncHost& host, QObject* parent = nullptr);

    // True when rows changed now; reads that land later report through `landedChanges`.
    bool syncCodexSubagentsFromParentRollouts();
    bool isReading() const { return reading; }

    std::map<std::string, CodexSubagentRecordsRead> codexSubagentRecordsRead;

private:
    struct Job {
        std::string key;
        std::string path;
        ProgressFileSignature signature;
        std::optional<CodexSubagentRecordsRead> memo;
    };
    bool apply(const Job& job, const CodexParentRolloutTail& tail);

    CodexSubagentSyncHost& host;
    bool reading = false;
    bool rereadWhenLanded = false;
};

} // namespace torvel
