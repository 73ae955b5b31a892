#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The model of a Claude Code session: its card's transcript when that is the session's own file,
// else the session's file in the first of `configDirs` that holds one, read from the tail.
std::optional<std::string> readClaudeSessionModel(const std::string& sessionId, const SessionSnapshot& session,
                                                  const std::vector<std::string>& configDirs);
// The same, finding the folders only when the card's transcript does not decide.
std::optional<std::string> readClaudeSessionModel(const std::string& sessionId, const SessionSnapshot& session,
                                                  const std::function<std::vector<std::string>()>& configDirs);

// What the store's model backfill asks of the readers of the agents' own transcripts and stores.
// Each answers the model the files name, or none; the readers also give recent messages, which
// the backfill does not use.
struct ModelReaders {
    using Model = std::optional<std::string>;
    using StoreReader = std::function<Model(const std::optional<std::string>& cwd, std::optional<TimePoint> processStart)>;

    // Claude Code: the card's own transcript, else the session's file in each configuration folder.
    std::function<Model(const std::string& sessionId, const SessionSnapshot& session)> readModelFromTranscript;
    // The Claude Code transcript reader, whose rows Qoder's transcripts share.
    std::function<Model(const std::string& path)> readRecentFromTranscript;
    // Factory keeps the model in a settings file beside the transcript.
    std::function<Model(const std::string& path)> readRecentFromFactoryTranscript;
    std::function<Model(const std::string& path)> readRecentFromCodeBuddyTranscript;
    // The newest session of the working folder that the process may own, in each agent's store:
    // Codex rollouts and Cursor's agent transcripts.
    StoreReader readModelFromCodexStore;
    // OpenCode: the card's own session in its database, when the database holds it (its model, if
    // its messages name one yet).
    std::function<std::optional<Model>(const std::string& sessionId)> readModelFromOpenCodeSession;
    // OpenCode: the folder's newest session in its database.
    StoreReader readModelFromOpenCodeStore;
    // Pi: the card's own session file.
    std::function<Model(const std::string& sessionId, const SessionSnapshot& session)> readModelFromPiSession;
    // Gemini: the session's own chat, when its hooks named it; none when they named no chat of
    // this session, some (with the model, if the chat names one yet) when they did.
    std::function<std::optional<Model>(const std::string& sessionId, const SessionSnapshot& session)>
        readModelFromGeminiChat;
    // Gemini: the folder's newest chat.
    StoreReader readModelFromGeminiStore;
    StoreReader readModelFromCursorStore;
    // Copilot: the session's own event log, which its hooks name or its id finds, when it is there
    // (its model, if the log names one yet).
    std::function<std::optional<Model>(const std::string& sessionId, const SessionSnapshot& session)>
        readModelFromCopilotLog;
    // Copilot: the folder's newest session that the process may own.
    StoreReader readModelFromCopilotStore;
    // Kimi: the main agent's wire log of the session its index names.
    std::function<Model(const std::string& sessionId)> readModelFromKimiWire;
    // Cline's command-line agent: the session file its hooks named.
    std::function<Model(const std::string& sessionId)> readModelFromClineSession;

    // The readers of the files under the current home folder.
    static ModelReaders live();
};

// The chat of a Gemini card that its hooks named, when it is this session's (its model, if any).
std::optional<std::optional<std::string>> readModelFromGeminiChat(const std::string& sessionId,
                                                                  const SessionSnapshot& session);
// The store readers of Gemini, Cursor and Copilot under the home folder `home`.
std::optional<std::string> readModelFromGeminiStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart, const std::string& home);
std::optional<std::string> readModelFromCursorStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart, const std::string& home);
// The event log of a Copilot card that its hooks named, or that its id finds, when it is there.
std::optional<std::optional<std::string>> readModelFromCopilotLog(const std::string& sessionId,
                                                                  const SessionSnapshot& session, const std::string& home);
std::optional<std::string> readModelFromCopilotStore(const std::optional<std::string>& cwd,
                                                     std::optional<TimePoint> processStart, const std::string& home);

} // namespace torvel
