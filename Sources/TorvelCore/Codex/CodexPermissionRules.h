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
#include <vector>

namespace torvel {

// Codex's permission rules as the app sees them: whether Codex has its own approval reviewer for
// a request (so the hook server leaves the decision to Codex instead of showing a card), and the
// "Always Allow" approvals the app keeps where Codex reads them: a prefix rule in the app's own
// rules file, or one MCP tool's approval in config.toml. Every operation may run on any thread;
// none throws, logs or shows anything, and every failure is the answer false or none. The edits
// of Codex's files go through `CodexConfigFile` under its persistence lock.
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

    // One call of prefix_rule read from a rules text.
    struct ParsedPrefixRule {
        std::vector<std::string> pattern;  // never empty
        std::string decision = "allow";    // "allow" when the call names none

        bool operator==(const ParsedPrefixRule&) const = default;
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

    static constexpr std::size_t shellPrefixTokens = 3;
    static constexpr std::string_view rulesFileName = "torvel.rules";
    static constexpr std::string_view ruleComment = "# Added by Skerrow when \"Always Allow\" is clicked for Codex.";
    static constexpr std::string_view ruleJustification = "Allowed from Skerrow Always Allow";

    // The standard file manager and the Codex home of this process as it is now; the installer
    // passes its host's home.
    const FileManager* fileManager = &FileManager::standard();
    std::string codexHomePath = codexHome();

    // ---- Always Allow ----

    // Whether "Always Allow" can be stored for the request, so the card offers it. True for every
    // agent but Codex, whose approval this stores. Reads only; takes no lock.
    bool canPersistAlwaysAllowRule(const HookEvent& event) const;
    // Stores the approval: the MCP tool's in config.toml, else the prefix rule of `prefixPattern`
    // in the rules file. True when it is stored or was there already.
    bool persistAlwaysAllowRule(const HookEvent& event) const;
    // Takes out of config.toml the MCP tool approvals the app appended for servers that have
    // nothing else left in the file. Before the change a copy of the old bytes is left beside it
    // ("config.toml.skerrow-<UUID>.bak", mode 0600). True when the file was changed.
    bool repairOwnedOrphanMCPRules() const;

    std::string rulesFilePath() const;
    std::string configFilePath() const;

    // The tokens a prefix rule stores for the request; none when it gets none. A Bash command's
    // first three tokens, or the rule Codex suggests in the payload. For a Bash request a
    // suggestion counts only when it is a leading part of the command's own tokens, so it never
    // names another program than the one the card shows. A token holding a control character
    // other than tab, line feed and carriage return gets no rule: it could not be written safely.
    static std::optional<std::vector<std::string>> prefixPattern(const HookEvent& event);
    // The rule as the card names it: the tokens joined by a space, a token holding white space or
    // a quote written between double quotes.
    static std::string shownRule(const std::vector<std::string>& pattern);
    // `shownRule` of the request's pattern, for a Codex request that is no MCP tool; none otherwise.
    static std::optional<std::string> alwaysAllowRule(const HookEvent& event);

    // The first "prefix_rule"/"prefixRule" list of strings, or object whose "pattern" is one,
    // in a depth-first walk.
    static std::optional<std::vector<std::string>> findSuggestedPrefixRule(const JSON& in);
    // The first `maxTokens` words of a shell command, quotes and backslashes taken as the shell
    // would; the scan ends at an operator, a line feed or "$(". None when no word is left or the
    // first word is an environment assignment. Zero `maxTokens` reads the whole first command.
    static std::optional<std::vector<std::string>> shellPrefix(std::string_view from, std::size_t maxTokens);
    // NAME=value: letters, numbers or "_" before an "=" that is not the first character.
    static bool looksLikeEnvironmentAssignment(std::string_view token);

    // The argument texts of every prefix_rule(...) call, comments removed.
    static std::vector<std::string> prefixRuleBodies(std::string_view text);
    // An argument text split at its top-level commas; blank pieces dropped.
    static std::vector<std::string> topLevelRulePieces(std::string_view text);
    // A quoted string of the rules file, its escapes decoded; none for anything else.
    static std::optional<std::string> ruleQuotedString(std::string_view text);
    // A "[...]" list of quoted strings; none when any item is not one.
    static std::optional<std::vector<std::string>> ruleStringList(std::string_view text);
    static std::optional<ParsedPrefixRule> parsedPrefixRule(std::string_view fromBody);
    static std::vector<ParsedPrefixRule> parsedPrefixRules(std::string_view text);
    // A rule with exactly this pattern and the decision "allow" is in the text.
    static bool rulesAlreadyAllow(const std::vector<std::string>& pattern, std::string_view in);
    // `pattern = ["a", "b"]`, each token escaped.
    static std::string patternLine(const std::vector<std::string>& pattern);
    // The six lines one Always Allow appends, each ended by a line feed.
    static std::string ruleBlock(const std::vector<std::string>& pattern);

    // ---- Auto-review ----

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
