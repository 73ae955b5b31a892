#include "Torvel/Persistence/ProviderTitles.h"

#include "Torvel/Persistence/SessionTitleStore.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Transcripts/RegularFileReader.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace torvel {

namespace {

using Request = ProviderTitles::Request;

// The whole index, or its last part when it is larger than the limit: then the line the cut
// starts in is dropped. None when the file cannot be read or is no UTF-8 text.
std::optional<std::string> readCodexIndex(const std::string& path) {
    const RegularFileReader file(path);
    if (!file) return std::nullopt;
    const std::uint64_t size = file.size();
    const std::uint64_t length = std::min<std::uint64_t>(size, ProviderTitles::codexIndexReadLimit);
    const std::optional<Bytes> bytes = file.read(size - length, static_cast<std::size_t>(length));
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (length < size) {
        const std::size_t newline = text.find('\n');
        text.erase(0, newline == std::string::npos ? text.size() : newline + 1);
    }
    if (!Text::isValidUTF8(text)) return std::nullopt;
    return text;
}

TitleRead codexTitle(const SessionTitleMemo::Names& names, const std::string& lookupSessionId) {
    const auto found = names.find(lookupSessionId);
    if (found == names.end()) return TitleRead::read(std::nullopt);
    return TitleRead::read(ResolvedSessionTitle{found->second, SessionTitleSource::codexThreadName});
}

// The per-card generations and the queue of one store's title reads. Main thread, but the queue.
class TitleReads : public std::enable_shared_from_this<TitleReads> {
public:
    explicit TitleReads(ProviderTitles::Host host) : store(std::move(host)) {}

    void refresh(const std::string& key, const std::optional<std::string>& providerSessionId, bool readNow) {
        const auto card = store.cards().find(key);
        if (card == store.cards().end() || card->second.isRemote()) return;
        const SessionSnapshot& session = card->second;
        // Read in place: a read that leaves this call copies what it keeps.
        const std::string* agentListId = session.claudeAgentListIdentity && session.claudeAgentListIdentity->sessionID
                                             ? &*session.claudeAgentListIdentity->sessionID
                                             : nullptr;
        const std::string* candidate = agentListId ? agentListId : providerSessionId ? &*providerSessionId : nullptr;
        const std::string& lookupId = candidate                   ? *candidate
                                      : session.providerSessionId ? *session.providerSessionId
                                                                  : key;
        const bool isAppCard = key.starts_with(StatusDriverRouting::codexAppSessionPrefix);
        const bool titled = session.source == "codex" || session.source == "claude";
        std::optional<std::string> newProviderId;
        if (candidate && (!session.providerSessionId || *candidate != *session.providerSessionId)) {
            const bool appKeepsItsOwn = isAppCard && session.providerSessionId &&
                                        key == std::string(StatusDriverRouting::codexAppSessionPrefix) +
                                                   *session.providerSessionId;
            if (!appKeepsItsOwn) newProviderId = *candidate;
        } else if (!candidate && titled && !isAppCard && !session.providerSessionId) {
            newProviderId = key;
        }
        // The card is edited in place, so `session` still reads it afterwards; the lookup id is
        // never the field edited (a new id is only given where it was another or none).
        if (newProviderId) store.editCard(key)->providerSessionId = std::move(newProviderId);
        if (titled) resolve(key, lookupId, session, readNow);
    }

private:
    // The places a Claude title may be read from and what they were built from.
    struct ClaudePaths {
        std::string configDir;
        std::string lookupSessionId;
        std::optional<std::string> cwd;
        std::optional<std::string> transcriptPath;
        std::vector<std::string> paths;
    };
    struct CardReads {
        std::uint64_t generation = 0;
        // Built again only when the folder, the id, the working folder or the transcript changed.
        std::optional<ClaudePaths> claudePaths;
    };

    static const std::vector<std::string>& claudePaths(CardReads& reads, const std::string& lookupSessionId,
                                                       const SessionSnapshot& card) {
        std::string configDir = ClaudeConfigPaths::configDir();
        std::optional<ClaudePaths>& kept = reads.claudePaths;
        if (!kept || kept->configDir != configDir || kept->lookupSessionId != lookupSessionId || kept->cwd != card.cwd ||
            kept->transcriptPath != card.transcriptPath) {
            std::vector<std::string> paths =
                SessionTitleStore::claudeTitlePaths(configDir, lookupSessionId, card.cwd, card.transcriptPath);
            kept = ClaudePaths{std::move(configDir), lookupSessionId, card.cwd, card.transcriptPath, std::move(paths)};
        }
        return kept->paths;
    }

    // The request is written out only for a read that leaves this call: most find the store
    // unreadable or the title known.
    void resolve(const std::string& key, const std::string& lookupSessionId, const SessionSnapshot& card, bool readNow) {
        const bool codex = card.source == "codex";
        // Gone cards' entries are pruned once they could outnumber the live ones, so a store of
        // many cards does not walk every entry on every read.
        if (perCard.size() > std::max<std::size_t>(128, 2 * store.cards().size())) {
            std::erase_if(perCard, [&](const auto& entry) { return !store.cards().contains(entry.first); });
        }
        CardReads& reads = perCard[key];
        const std::uint64_t generation = ++reads.generation;
        std::optional<std::string> path;
        std::optional<TranscriptScanMemo::FileStamp> stamp;
        if (codex) {
            path = TorvelHome::current().path + "/.codex/session_index.jsonl";
            stamp = TranscriptScanMemo::stamp(*path);
        } else {
            // The places are kept, the one that holds the file is asked each time: a transcript
            // may appear under any of them later.
            for (const std::string& place : claudePaths(reads, lookupSessionId, card)) {
                if ((stamp = TranscriptScanMemo::stamp(place))) {
                    path = place;
                    break;
                }
            }
        }
        if (!path || !stamp) return apply(TitleRead::unreadableStore(), key, card, false);
        SessionTitleMemo& memo = SessionTitleMemo::shared();
        if (codex) {
            if (const std::optional<SessionTitleMemo::Names> names = memo.codexNames(*stamp)) {
                return apply(codexTitle(*names, lookupSessionId), key, card, false);
            }
        } else if (const auto known = memo.claudeTitle(*path, *stamp)) {
            return apply(TitleRead::read(*known), key, card, false);
        }
        const Request request{key, lookupSessionId, card.source, card.cwd, card.startTime};
        if (readNow) return apply(ProviderTitles::readProviderTitle(request, *path, memo), key, card, false);
        if (!queue) queue = std::make_shared<SerialQueue>("provider-titles");
        std::weak_ptr<TitleReads> owner = weak_from_this();
        QPointer<QObject> context(store.context);
        queue->async([owner, context, request, path = *path, generation] {
            TitleRead read = ProviderTitles::readProviderTitle(request, path, SessionTitleMemo::shared());
            if (!context) return;
            QMetaObject::invokeMethod(
                context.data(),
                [owner, context, request, read = std::move(read), generation] {
                    const std::shared_ptr<TitleReads> reads = owner.lock();
                    if (context && reads) reads->applyLate(read, request, generation);
                },
                Qt::QueuedConnection);
        });
    }

    // A read from the queue lands only while it is the card's latest and the card is still the
    // one it was asked for.
    void applyLate(const TitleRead& read, const Request& request, std::uint64_t generation) {
        const auto current = perCard.find(request.key);
        if (current == perCard.end() || current->second.generation != generation) return;
        const auto card = store.cards().find(request.key);
        if (card == store.cards().end()) {
            perCard.erase(current);
            return;
        }
        const SessionSnapshot& session = card->second;
        if (session.startTime != request.startTime || session.source != request.source) return;
        if (request.source == "claude" && session.cwd != request.cwd) return;
        if (session.providerSessionId.value_or(request.key) != request.lookupSessionId) return;
        apply(read, request.key, session, true);
    }

    void apply(const TitleRead& read, const std::string& key, const SessionSnapshot& card, bool late) {
        // A thread name the Codex app-server gave is not cleared by a file that lacks one.
        if (card.sessionTitleSource == SessionTitleSource::codexAppServerThreadName && !read.title) return;
        const std::optional<std::string> title = read.title ? std::optional(read.title->title) : std::nullopt;
        const std::optional<SessionTitleSource> source = read.title ? std::optional(read.title->source) : std::nullopt;
        if (card.sessionTitle == title && card.sessionTitleSource == source) return;
        SessionSnapshot& session = *store.editCard(key);
        session.sessionTitle = title;
        session.sessionTitleSource = source;
        if (late) store.scheduleSave();
    }

    ProviderTitles::Host store;
    std::unordered_map<std::string, CardReads> perCard;
    std::shared_ptr<SerialQueue> queue;
};

} // namespace

TitleRead ProviderTitles::readProviderTitle(const Request& request, const std::string& path, SessionTitleMemo& memo) {
    const std::optional<TranscriptScanMemo::FileStamp> stamp = TranscriptScanMemo::stamp(path);
    if (request.source == "codex") {
        std::optional<SessionTitleMemo::Names> names = stamp ? memo.codexNames(*stamp) : std::nullopt;
        if (!names) {
            const std::optional<std::string> text = readCodexIndex(path);
            if (!text) return TitleRead::unreadableStore();
            names = SessionTitleStore::codexThreadNames(*text);
            if (stamp) memo.rememberCodexNames(*stamp, *names);
        }
        return codexTitle(*names, request.lookupSessionId);
    }
    if (!stamp) return SessionTitleStore::readClaudeTitle(path);
    if (const auto known = memo.claudeTitle(path, *stamp)) return TitleRead::read(*known);
    TitleRead read = SessionTitleStore::readClaudeTitle(path);
    memo.remember(read, path, *stamp);
    return read;
}

ProviderTitles ProviderTitles::reading(Host host) {
    auto reads = std::make_shared<TitleReads>(std::move(host));
    return ProviderTitles{[reads](const std::string& sessionId, const std::optional<std::string>& providerSessionId,
                                  bool readNow) { reads->refresh(sessionId, providerSessionId, readNow); }};
}

} // namespace torvel
