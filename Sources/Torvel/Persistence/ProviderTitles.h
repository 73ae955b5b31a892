#pragma once

#include "Torvel/Persistence/SessionTitleMemo.h"
#include "Torvel/Persistence/TitleRead.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

class QObject;

namespace torvel {

// Reads the title the agent itself gave a session (Codex thread names, Claude Code custom and
// generated titles) into the card: at once when asked to, else on the provider-titles queue with
// the answer applied back on the main thread, unless a newer request for the card came since.
struct ProviderTitles {
    std::function<void(const std::string& sessionId, const std::optional<std::string>& providerSessionId,
                       bool readNow)>
        refresh;

    // What one title read is for: the card, and the id under which the agent's store knows it.
    struct Request {
        std::string key;
        std::string lookupSessionId;
        std::string source;   // "claude" or "codex"
        std::optional<std::string> cwd;
        TimePoint startTime{};
    };

    // The index of Codex thread names is read up to this size, from its end (names are appended).
    static constexpr std::size_t codexIndexReadLimit = 16 * 1'048'576;

    // Reads the title for the request from its file (the Codex session index or the Claude
    // transcript) through the memo. Any thread.
    static TitleRead readProviderTitle(const Request& request, const std::string& path, SessionTitleMemo& memo);

    // What the reader needs of the store whose cards it titles.
    struct Host {
        using Sessions = std::map<std::string, SessionSnapshot>;
        std::function<const Sessions&()> cards;
        // Changes one card in place, so the store announces it; none when the card is gone.
        std::function<SessionSnapshot*(const std::string& key)> editCard;
        std::function<void()> scheduleSave;
        // The store itself: an answer that comes back after it is gone is dropped.
        QObject* context = nullptr;
    };

    // The reader of the store's own cards; it lives no longer than the store.
    static ProviderTitles reading(Host host);
};

} // namespace torvel
