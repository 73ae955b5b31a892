#pragma once

#include "TorvelCore/Codex/CodexAsyncQuestionSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskCarry.h"
#include "TorvelCore/Codex/CodexPermissionAskSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskState.h"
#include "TorvelCore/Codex/CodexQuestion.h"
#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/Codex/CodexQuestionSignal.h"
#include "TorvelCore/Claude/ClaudeTranscriptInterrupt.h"
#include "TorvelCore/Status/Done/TranscriptOriginContext.h"
#include "TorvelCore/Status/Done/TranscriptOriginWindow.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Status/Progress/ProgressScanContext.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/FileWatch/FileWatcher.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Transcripts/BackgroundCompletion.h"
#include "TorvelCore/Transcripts/ConversationTurnStatus.h"
#include "TorvelCore/Transcripts/CursorQuestionSignal.h"
#include "TorvelCore/Transcripts/TailErrorRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

struct ConversationTailDelta;

// Follows the transcript files of agent sessions (one JSON object per line) as the agents append
// to them, and holds the line rules shared with one-shot reads of a transcript's tail. The
// following itself lives in `JSONLTailer.cpp`; the class-level rules are pure.
class JSONLTailer : public std::enable_shared_from_this<JSONLTailer> {
public:
    // What the byte pre-filter makes of one line; only lines other than `skip` are parsed.
    enum class QuickTypeKind {
        user,
        assistant,
        codexEvent,
        codexResponseItem,
        cursorRole,
        queueOperation,
        attachment,
        agentInterrupt,
        skip,
    };

    struct ScanResult {
        // What the lines of one scan showed; a later line overwrites what an earlier one set.
        struct Delta {
            std::optional<TranscriptOriginWindow> originWindow;  // present whenever origins are collected
            std::vector<ProgressOriginRecord> progressRecords;
            std::optional<std::string> lastUserPrompt;
            std::optional<std::string> lastAssistantMessage;
            std::optional<ConversationTurnStatus> turnStatus;
            bool turnEndInterrupted = false;
            bool hasActivity = false;
            std::optional<CursorQuestionSignal> cursorQuestion;
            std::optional<CodexQuestionSignal> codexQuestion;
            std::vector<CodexQuestionLifecycleEvent> codexQuestionEvents;
            std::optional<CodexAsyncQuestionSignal> codexAsyncQuestion;
            std::optional<CodexPermissionAskSignal> codexPermissionAsk;
            std::optional<CodexPermissionAskState> codexPermissionAskState;
            bool codexAsyncAsksCleared = false;
            std::vector<CodexAsyncQuestionSignal> codexAsyncQuestionEvents;
            std::vector<BackgroundCompletion> backgroundCompletions;
            std::optional<TailErrorRecord> tailError;
            bool lastAssistantMessageIsRealReply = true;
            std::optional<ClaudeTranscriptInterrupt> claudeInterrupt;
            // When the agent wrote into its own log that the user interrupted its turn.
            std::optional<TimePoint> agentInterruptAt;

            bool operator==(const Delta&) const = default;

            // Task id then tool-use id of every completion, in order, duplicates kept.
            std::vector<std::string> completedBackgroundTaskIds() const;
            // `turnEndInterrupted` and `lastAssistantMessageIsRealReply` alone report nothing.
            bool isEmpty() const;
        };

        Delta delta;
        Bytes trailingFragment;  // the bytes after the last newline
        std::optional<std::string> finalCodexTurnID;
        CodexPermissionAskCarry finalPermissionCarry;

        bool operator==(const ScanResult&) const = default;
    };

    // Folding appended bytes into a pending fragment; the counters make its cost observable.
    struct FoldResult {
        std::optional<ScanResult::Delta> delta;  // only when lines were scanned and showed something
        std::size_t bytesCopied = 0;
        std::size_t bytesScanned = 0;
    };

    struct StatusSignals {
        std::vector<std::string> completedTaskIds;
        std::optional<TailErrorRecord> error;
    };

    using DeltaCallback = std::function<void(const ConversationTailDelta&)>;
    // A file's stream epoch (none when the file has no signature); origin and progress records
    // need one. By default the epoch of the file's progress signature.
    using EpochReader = std::function<std::optional<std::string>(const std::string& path)>;

    // A standing Codex permission ask found at attach is reported only for a file modified
    // less than this long ago.
    static constexpr double codexStandingAskMaxAge = 1800;
    static constexpr std::size_t readChunkSize = 16 * 1024;
    // One handling reads at most this much and then queues a follow-up, so a huge append never
    // sits in memory whole.
    static constexpr std::size_t maxBytesPerHandling = 8 * 1024 * 1024;
    // A line still unfinished beyond this is dropped up to its newline.
    static constexpr std::size_t pendingFragmentLimit = 128 * 1024 * 1024;
    static constexpr std::size_t codexSeedWindow = 64 * 1024;
    static constexpr double replacementReattachDelay = 0.05;

    // `queue` runs every watch, read and callback; `onDelta` is called there, once per read that
    // found something.
    static std::shared_ptr<JSONLTailer> make(std::shared_ptr<SerialQueue> queue, std::shared_ptr<FileWatcher> watcher,
                                             DeltaCallback onDelta, EpochReader epochOf = nullptr);
    ~JSONLTailer();
    JSONLTailer(const JSONLTailer&) = delete;
    JSONLTailer& operator=(const JSONLTailer&) = delete;

    // These return at once; the work runs on the queue. Attaching replaces the session's watch
    // and reports only lines appended from now on, or, `fromStart`, every line of the file (for a
    // file the session began after its card knew it). A file replaced under its path is followed
    // anew from its first byte, read at once.
    // `trackOrigin` makes every read of a file with an epoch collect done-origin records.
    void attach(const std::string& sessionId, const std::string& filePath, bool seedCodexTurnAtEOF,
                std::optional<ProgressScanContext> progressContext = std::nullopt, bool trackOrigin = false,
                bool fromStart = false);
    void detach(const std::string& sessionId);
    void detachAll();
    // Waits for the queue: never call it from the queue's own work.
    int activeSessionCount() const;

    // -- Line scan (shared with one-shot readers; pure, any thread) --

    static ScanResult scanLines(std::string_view block, std::optional<std::string> initialCodexTurnID,
                                const CodexPermissionAskCarry& initialPermissionCarry,
                                const std::optional<ProgressScanContext>& progressContext = std::nullopt,
                                const std::optional<TranscriptOriginContext>& originContext = std::nullopt);

    // Appends `appended` to `fragment` and scans it once a newline arrived. Never reports Codex
    // permission asks.
    static FoldResult foldAppended(std::string_view appended, Bytes& fragment, std::optional<std::string>& codexTurnID,
                                   const std::optional<ProgressScanContext>& progressContext = std::nullopt,
                                   const std::optional<TranscriptOriginContext>& originContext = std::nullopt);

    // -- Line pre-filter --

    // Classifies one line (without its newline) from its raw bytes, without parsing or copying.
    // `includeActivity` lets Codex tool-call lines through, for scans that collect done-origin
    // records.
    static QuickTypeKind quickTypeProbe(std::string_view lineBytes, bool includeActivity);

    // -- Claude Code records --

    // The two internet date-time forms of the agents' stamps: with fractional seconds, and without.
    static std::optional<TimePoint> isoWithFractionalSeconds(std::string_view text);
    static std::optional<TimePoint> isoPlain(std::string_view text);
    // A record's time stamp in either form, the fractional one tried first.
    static std::optional<TimePoint> recordTimestamp(std::optional<std::string_view> text);
    // The text of a message's content: a string (the part inside <USER_REQUEST> tags when both
    // are there) or the non-blank "text" blocks joined by newlines.
    static std::optional<std::string> extractText(const JSON* content);
    static bool isErrorRecord(const JSON& record);
    static bool isRealAssistantReply(const JSON& record, const JSON& message);
    static std::optional<ClaudeTranscriptInterrupt> claudeInterrupt(const JSON& record,
                                                                    const std::optional<std::string>& text);

    // -- Agents' own interrupt records --

    // The time of a record by which an agent that keeps a log of its own tells that the user
    // interrupted its turn: Gemini CLI's "Request cancelled." notice or its tool call cancelled by
    // the user, Copilot CLI's abort of its main agent, or Copilot's rewind of a prompt the user
    // took back before the first words. None for any other record, and for one without a time.
    static std::optional<TimePoint> agentInterruptAt(std::string_view type, const JSON& record);

    // -- Cursor records --

    // The question text when the content holds a question tool call that does not run
    // asynchronously (possibly empty); none otherwise.
    static std::optional<std::string> cursorQuestionPrompt(const JSON* content);

    // -- One-shot status signals --

    // Scans a tail read by the caller; a last line without its newline is scanned too.
    static StatusSignals scanForStatusSignals(std::string_view bytes);
    // These ignore an unfinished last line.
    static std::optional<ConversationTurnStatus> latestTurnStatus(std::string_view bytes);
    static std::optional<CursorQuestionSignal> latestCursorQuestion(std::string_view bytes);
    static std::optional<CodexQuestionSignal> latestCodexQuestion(std::string_view bytes);

    // -- Codex records --

    static std::vector<CodexQuestion> codexQuestions(const JSON* arguments);
    static std::vector<CodexQuestion> codexAsyncQuestions(const JSON* arguments);
    static std::optional<bool> codexPermissionAskReachesPerson(const JSON* turnContext);
    static bool codexOutputCarriesAnswers(const JSON* output);
    // Control and bidirectional characters out, white space collapsed, at most `max` characters
    // (then "…" appended); none when nothing is left.
    static std::optional<std::string> sanitizedCodexText(std::string_view text, std::size_t max);

    static std::vector<CodexPermissionKind> codexPermissionKinds(const JSON* arguments);
    // None when the script calls no permission tool.
    static std::optional<std::vector<CodexPermissionKind>> codexPermissionKindsFromCodeModeSource(
        std::string_view source);

    // -- Codex desktop answers --

    static constexpr std::string_view codexDesktopOriginator = "Codex Desktop";
    static const std::array<std::string_view, 2>& codexAppOriginators();
    static bool isCodexAppOriginator(const std::optional<std::string>& originator);

private:
    struct Watch;

    JSONLTailer(std::shared_ptr<SerialQueue> queue, std::shared_ptr<FileWatcher> watcher, DeltaCallback onDelta,
                EpochReader epochOf);

    void attachOnQueue(const std::string& sessionId, const std::string& path, std::optional<std::int64_t> initialOffset,
                       bool codex, const std::optional<ProgressScanContext>& progressContext, bool trackOrigin);
    // At offset 0, reading what the file holds at once.
    void attachFromStartOnQueue(const std::string& sessionId, const std::string& path, bool codex,
                                const std::optional<ProgressScanContext>& progressContext, bool trackOrigin);
    void detachOnQueue(const std::string& sessionId);
    void handleEvents(const std::shared_ptr<Watch>& watch, FileWatchEvents events);
    void foldCodex(Watch& watch, std::string_view appended, const std::optional<ProgressScanContext>& progressContext,
                   const std::optional<TranscriptOriginContext>& originContext, std::optional<ScanResult::Delta>& delta);
    void seedCodex(Watch& watch, std::int64_t size, std::optional<CodexPermissionAsk>& chosen);
    static std::optional<ScanResult> codexSeedScan(int fd, std::int64_t endingAt);
    static std::optional<TimePoint> codexRolloutModificationDate(int fd);
    static std::optional<bool> codexRolloutDesktopAnswer(int fd);
    static std::optional<bool> codexFirstLineDesktopAnswer(std::string_view firstLine);
    static std::optional<bool> desktopAnswer(Watch& watch);

    // The permission-ask state of one scan.
    struct PermissionScan {
        std::optional<bool> reachesPerson;
        std::vector<CodexPermissionAsk> standing;
        bool askAdded = false;
        std::vector<std::string> answered;
        bool cleared = false;

        static PermissionScan from(const CodexPermissionAskCarry& carry);
        CodexPermissionAskCarry carry() const;
        void ask(const std::string& callId, std::vector<CodexPermissionKind> kinds);
        void output(const std::string& callId);
        void withdraw();
        bool namesAStandingCall(std::string_view line) const;
        std::optional<CodexPermissionAskSignal> signal() const;
    };

    // The script of a code-mode call, read by position without a syntax tree.
    struct CodeModeScript;

    using Delta = ScanResult::Delta;

    static void apply(std::string_view line, Delta& into, std::optional<std::string>& codexTurnID,
                      PermissionScan& permission, const std::optional<ProgressScanContext>& progressContext,
                      const std::optional<TranscriptOriginContext>& originContext, std::uint64_t recordEnd);
    static void collectProgress(const JSON& record, const std::optional<std::string>& turnID,
                                const ProgressScanContext& context, std::uint64_t recordEnd, Delta& into);
    static void collectOrigin(const JSON& record, const std::optional<std::string>& turnID, std::uint64_t revision,
                              Delta& into);

    // Claude Code
    static void applyUserRecord(const JSON& record, const JSON& message, Delta& into);
    static void applyAssistantRecord(const JSON& record, const JSON& message, Delta& into);
    static std::optional<TailErrorRecord> tailError(const JSON& record, const JSON& message);
    static std::optional<std::string> recoveryHint(const JSON* content);
    static void applyQueueOperation(const JSON& record, Delta& into);
    static void harvestCompletion(const std::optional<std::string>& text, BackgroundCompletion::Delivery delivery,
                                  Delta& into);
    static void bindDequeue(Delta& into);

    // Cursor
    static void applyCursorRoleLine(std::string_view role, const JSON& message, Delta& into);
    static std::string cursorQuestionText(const JSON* input);

    // Codex
    static void applyCodexRecord(std::string_view type, const JSON& record, Delta& into,
                                 std::optional<std::string>& codexTurnID, PermissionScan& permission);
    static void applyCodexResponseItem(const JSON& record, Delta& into, const std::optional<std::string>& turnID,
                                       PermissionScan& permission);
    static void applyCodexUserMessage(const std::optional<std::string>& text, const std::optional<std::string>& kind,
                                      Delta& into, PermissionScan& permission);
    static void applyCodexAsyncReply(const std::vector<std::string>& callIds, Delta& into);
    static void applyCodexPermissionOutputRow(std::string_view line, PermissionScan& permission);
    static std::optional<bool> codexNativeOutputHasHumanAnswers(const JSON* output);

    // Line pre-filter markers. The value markers end with the closing quote, so a value matches
    // only as a whole word.
    static constexpr std::string_view typeMarker = "\"type\":\"";
    static constexpr std::string_view roleMarker = "\"role\":\"";
    static constexpr std::string_view userBytes = "user\"";
    static constexpr std::string_view assistantBytes = "assistant\"";
    static constexpr std::string_view userInputBytes = "USER_INPUT\"";
    static constexpr std::string_view plannerResponseBytes = "PLANNER_RESPONSE\"";
    static constexpr std::string_view queueOperationBytes = "queue-operation\"";
    static constexpr std::string_view attachmentBytes = "attachment\"";
    static constexpr std::string_view infoBytes = "info\"";
    static constexpr std::string_view abortBytes = "abort\"";
    static constexpr std::string_view usageCheckpointBytes = "session.usage_checkpoint\"";
    static constexpr std::string_view cancelledNoticeBytes = "Request cancelled.";
    static constexpr std::string_view rewindBytes = "\"rewind\"";
    static constexpr std::string_view eventMsgBytes = "event_msg\"";
    static constexpr std::string_view turnContextBytes = "turn_context\"";
    static constexpr std::string_view responseItemBytes = "response_item\"";
    static constexpr std::string_view requestUserInputBytes = "request_user_input";
    // The key as it reads inside a JSON-encoded string.
    static constexpr std::string_view codexAnswersBytes = "\\\"answers\\\"";
    static constexpr std::string_view requestPermissionsBytes = "request_permissions";
    static constexpr std::string_view nameKeyBytes = "\"name\":\"";
    static constexpr std::string_view functionCallBytes = "\"function_call\"";
    static constexpr std::string_view customToolCallBytes = "\"custom_tool_call\"";

    static constexpr std::string_view recoveryHintSeparator = "\u00B7";

    static bool containsMarker(const char* bytes, std::size_t total, std::string_view marker);
    static bool containsPermissionCall(const char* bytes, std::size_t total);

    const std::shared_ptr<SerialQueue> queue;
    const std::shared_ptr<FileWatcher> watcher;
    const DeltaCallback onDelta;
    const EpochReader epochOf;
    std::map<std::string, std::shared_ptr<Watch>> watches;  // touched only on `queue`
    std::map<std::string, DelayedWork> pendingReattaches;   // after a replacement; only on `queue`
};

} // namespace torvel
