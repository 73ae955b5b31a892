#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Codex's permission rules as the app sees them. Here: whether Codex has its own approval
// reviewer for a request, so the hook server leaves the decision to Codex instead of showing a
// card. Every operation may run on any thread; none throws, writes a file or logs, and every
// failure ends in "Codex does not review by itself" or "nothing is known".
struct CodexPermissionRules {
    // The file system as these rules see it. Answers read through the standard instance may be
    // cached across calls; answers read through any other instance never are.
    class FileManager {
    public:
        virtual ~FileManager() = default;
        // Something exists at the path, symbolic links followed (a dangling link is nothing).
        virtual bool fileExists(const std::string& path) const = 0;
        // The process's own file system.
        static const FileManager& standard();
    };

    // Where the reviewer of one permission request can be looked up.
    struct ReviewerLookup {
        std::optional<std::string> payloadReviewer;  // named by the hook payload itself
        std::optional<std::string> transcriptPath;   // never empty when present
        std::string configPath;                      // the Codex home's "config.toml"

        bool operator==(const ReviewerLookup&) const = default;
    };

    // One version of a configuration file. A missing field equals only a missing field.
    struct AutoReviewStamp {
        std::optional<TimePoint> modifiedAt;
        std::optional<std::int64_t> size;

        bool operator==(const AutoReviewStamp&) const = default;
    };

    struct AutoReviewVerdict {
        AutoReviewStamp stamp;
        bool enabled = false;  // that version of the file turns auto-review on

        bool operator==(const AutoReviewVerdict&) const = default;
    };

    // The text of a configuration file, or none when it cannot be read.
    using ReadContents = std::function<std::optional<std::string>(const std::string& path)>;
    // Told the working buffer's length on every pass of a transcript scan.
    using ObserveHeldBytes = std::function<void(std::int64_t bufferLength)>;

    // The reply that leaves the decision to Codex's own reviewer.
    static constexpr std::string_view noDecisionAnswer = "{}";
    // Searched for in a transcript's raw bytes before any line is parsed.
    static constexpr std::string_view turnContextMarker = "\"turn_context\"";
    static constexpr std::size_t autoReviewCacheCapacity = 64;

    // For a Codex event whose agent gate does not run on a no-decision reply: where its reviewer
    // can be found. None for every other event.
    static std::optional<ReviewerLookup> reviewerLookup(const HookEvent& event);

    // "auto_review" or "guardian_subagent", whatever the case, quotes or surrounding space.
    static bool isAutoReviewReviewer(std::string_view value);
    // True: Codex reviews; false: the person reviews ("user"); none: a value that means neither.
    static std::optional<bool> knownReviewerVerdict(std::string_view value);

    // The "approvals_reviewer" of the latest turn context within the last `capBytes` of the
    // transcript, read backwards `chunkBytes` at a time; lines longer than `lineCapBytes` are
    // never parsed. None when the file is not a readable regular file, holds no turn context
    // within reach, or the latest one names no reviewer.
    static std::optional<std::string> latestTurnReviewer(const std::string& inTranscriptPath, std::uint64_t capBytes,
                                                         std::uint64_t chunkBytes, std::int64_t lineCapBytes,
                                                         const ObserveHeldBytes& observeHeldBytes = nullptr);

    // Whether the Codex configuration at the path turns auto-review on. With the standard file
    // manager the verdict is cached per resolved path, modification date and size.
    static bool autoReviewEnabled(const std::string& atPath, const FileManager& fileManager = FileManager::standard(),
                                  const ReadContents& readContents = nullptr);

    // ---- Supporting operations ----

    // The first non-blank of "approvals_reviewer", "approvalsReviewer", "_approvals_reviewer", trimmed.
    static std::optional<std::string> eventReviewerValue(const JSON& payload);
    // The payload of the last turn-context record whose line lies in [from, to) of `in` and is at
    // most `lineCapBytes` long; an empty object when that record has no object payload.
    static std::optional<JSON> latestTurnContextPayload(const Bytes& in, std::size_t from, std::size_t to,
                                                        std::int64_t lineCapBytes);
    // Reads only the top-level "profile" and "approvals_reviewer" and the reviewer of each
    // "profiles.<name>" table; no full TOML parser.
    static bool configEnablesAutoReview(std::string_view configuration);
    // The name inside a "[name]" header; none for any other line, "[[...]]" included.
    static std::optional<std::string> tomlTableName(std::string_view line);
    // The text between matching outer quotes (no escape processing), else the trimmed text.
    static std::string tomlScalarString(std::string_view text);
    // The line without its "#" comment; a "#" inside a quoted part stays.
    static std::string stripTomlComment(std::string_view line);

    static std::optional<AutoReviewVerdict> cachedAutoReviewVerdict(const std::string& path);
    // A full cache is emptied before a path it does not hold goes in.
    static void storeAutoReviewVerdict(const std::string& path, const AutoReviewVerdict& verdict);

    // ---- Codex home ----

    // `environmentValue` (CODEX_HOME) trimmed of spaces and tabs, "~" and a leading "~/" expanded
    // to `homeFolder`; `homeFolder` + "/.codex" when it is absent or empty.
    static std::string codexHome(const std::optional<std::string>& environmentValue, const std::string& homeFolder);
    // `codexHome` over this process's CODEX_HOME and `TorvelHome::current()`.
    static std::string codexHome();
};

} // namespace torvel
