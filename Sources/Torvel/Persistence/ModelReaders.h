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
    // Codex rollouts, the OpenCode database, Cursor's agent transcripts and Copilot's event logs.
    StoreReader readModelFromCodexStore;
    StoreReader readModelFromOpenCodeStore;
    // Gemini: the session's own chat when its hooks named it, else the folder's newest chat.
    std::function<Model(const std::string& sessionId, const SessionSnapshot& session, std::optional<TimePoint> processStart)>
        readModelFromGeminiStore;
    StoreReader readModelFromCursorStore;
    StoreReader readModelFromCopilotStore;
    // Cline's command-line agent: the session file its hooks named.
    std::function<Model(const std::string& sessionId)> readModelFromClineSession;

    // The readers of the files under the current home folder.
    static ModelReaders live();
};

// The store readers of Gemini, Cursor and Copilot under the home folder `home`.
std::optional<std::string> readModelFromGeminiStore(const std::string& sessionId, const SessionSnapshot& session,
                                                    std::optional<TimePoint> processStart, const std::string& home);
std::optional<std::string> readModelFromCursorStore(const std::optional<std::string>& cwd,
                                                    std::optional<TimePoint> processStart, const std::string& home);
std::optional<std::string> readModelFromCopilotStore(const std::optional<std::string>& cwd,
                                                     std::optional<TimePoint> processStart, const std::string& home);

} // namespace torvel
