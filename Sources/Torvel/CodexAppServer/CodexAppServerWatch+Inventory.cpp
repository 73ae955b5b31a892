#include "Torvel/CodexAppServer/CodexAppServerWatch.h"

#include "Torvel/CodexAppServer/CodexLinkResolution.h"
#include "Torvel/CodexAppServer/CodexThreadRowFill.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <algorithm>
#include <cctype>

namespace torvel {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char left, char right) {
        return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
    });
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += "/";
    return path;
}

// The ids of the rows of a list answer; rows without a text id are left out.
std::set<std::string> listedIds(const AnyCodableLike& result) {
    std::set<std::string> ids;
    const AnyCodableLike* data = result.member("data");
    if (!data || !data->asArray()) return ids;
    for (const AnyCodableLike& row : *data->asArray()) {
        if (!row.asObject()) continue;
        const AnyCodableLike* id = row.member("id");
        if (std::optional<std::string> text = id ? id->asString() : std::nullopt) ids.insert(std::move(*text));
    }
    return ids;
}

std::optional<std::string> rowId(const AnyCodableLike& row) {
    if (!row.asObject()) return std::nullopt;
    const AnyCodableLike* id = row.member("id");
    std::optional<std::string> text = id ? id->asString() : std::nullopt;
    return text && !text->empty() ? text : std::nullopt;
}

} // namespace

void CodexAppServerWatch::startCodexAppServerPoll() {
    if (pollTimer) return;
    pollCodexAppServerThreads();
    pollTimer = std::make_unique<QTimer>();
    pollTimer->setInterval(inventoryIntervalMilliseconds);
    // A coarse timer: the inventory does not mind a few seconds either way.
    pollTimer->setTimerType(Qt::VeryCoarseTimer);
    const std::function<void(std::function<void()>)> run = later();
    QObject::connect(pollTimer.get(), &QTimer::timeout, [this, run] { run([this] { pollCodexAppServerThreads(); }); });
    pollTimer->start();
}

void CodexAppServerWatch::stopCodexAppServerPoll() {
    pollTimer.reset();
    ++pollGeneration;
    pollInFlight = false;
}

void CodexAppServerWatch::pollCodexAppServerThreads() {
    if (!host.codexEnabled()) return;
    std::shared_ptr<CodexInventoryRequesting> requester =
        codexInventoryRequesterOverride ? codexInventoryRequesterOverride
                                        : std::static_pointer_cast<CodexInventoryRequesting>(client);
    if (!requester || pollInFlight) return;
    if (codexInventoryThreadIds().empty()) return;
    const std::int64_t generation = ++pollGeneration;
    pollInFlight = true;
    runCodexInventoryPoll(requester, generation);
}

std::set<std::string> CodexAppServerWatch::codexInventoryThreadIds() const {
    const std::string home = codexAppServerHomeOverride ? *codexAppServerHomeOverride : host.codexHome();
    const std::string_view prefix = StatusDriverRouting::codexAppSessionPrefix;
    std::set<std::string> ids;
    for (const auto& [sessionId, each] : host.sessions()) {
        if ((each.source != "codex" && !sessionId.starts_with(prefix)) || each.isRemote()) continue;
        if (each.transcriptPath && each.transcriptPath->starts_with('/') && home.starts_with('/')) {
            const std::string homeFolder = withTrailingSlash(home);
            if (!startsWithIgnoringCase(*each.transcriptPath, homeFolder)) {
                const std::optional<std::string> resolvedHome = CodexLinkResolution::resolvingCodexLinks(home);
                const std::optional<std::string> resolvedPath =
                    CodexLinkResolution::resolvingCodexLinks(*each.transcriptPath);
                // Another Codex home's thread, which this app-server does not know.
                if (resolvedHome && resolvedPath &&
                    !startsWithIgnoringCase(*resolvedPath, withTrailingSlash(*resolvedHome))) {
                    continue;
                }
            }
        }
        ids.insert(sessionId.starts_with(prefix) ? sessionId.substr(prefix.size()) : sessionId);
        if (each.providerSessionId && !each.providerSessionId->empty()) ids.insert(*each.providerSessionId);
    }
    return ids;
}

void CodexAppServerWatch::codexInventoryRequest(const Requester& requester, const std::string& method,
                                           AnyCodableLike::Object params, std::int64_t generation,
                                           std::function<void(CodexRequestResult)> then) {
    const std::shared_ptr<CodexInventoryRequesting> held = requester.lock();
    if (!held) {
        endPoll(generation);
        return;
    }
    const std::function<void(std::function<void()>)> run = later();
    held->sendRequest(method, AnyCodableLike(std::move(params)), inventoryRequestTimeout,
                      [this, run, generation, then = std::move(then)](CodexRequestResult result) {
                          run([this, generation, &then, &result] {
                              if (pollCurrent(generation)) then(std::move(result));
                          });
                      });
}

void CodexAppServerWatch::runCodexInventoryPoll(Requester requester, std::int64_t generation) {
    codexInventoryRequest(requester, "thread/list", {{"limit", inventoryShortList}}, generation,
                     [this, requester, generation](CodexRequestResult result) {
                         const AnyCodableLike* list = std::get_if<AnyCodableLike>(&result);
                         if (!list) return endPoll(generation);
                         applyCodexThreadListReply(*list);
                         if (!pollCurrent(generation)) return;
                         const std::set<std::string> listed = listedIds(*list);
                         std::vector<std::string> missing;
                         for (const std::string& known : codexInventoryThreadIds()) {
                             if (!listed.contains(known)) missing.push_back(known);
                         }
                         if (missing.empty()) return endPoll(generation);
                         if (missing.size() > static_cast<std::size_t>(inventoryShortList)) {
                             return fetchLongList(requester, generation);
                         }
                         probeMissing(requester, generation, std::move(missing), 0);
                     });
}

void CodexAppServerWatch::probeMissing(Requester requester, std::int64_t generation, std::vector<std::string> missing,
                                       std::size_t next) {
    if (next >= missing.size()) return endPoll(generation);
    const std::string threadId = missing[next];
    codexInventoryRequest(requester, "thread/read", {{"threadId", threadId}, {"includeTurns", false}}, generation,
                     [this, requester, generation, missing, next, threadId](CodexRequestResult result) {
                         const AnyCodableLike* answer = std::get_if<AnyCodableLike>(&result);
                         const AnyCodableLike* row = answer ? answer->member("thread") : nullptr;
                         const bool sameThread = row && row->asObject() && rowId(*row) == threadId;
                         // A row that would change its card is applied from the longer list.
                         if (!sameThread || codexThreadRowWouldEnrich(*row)) return fetchLongList(requester, generation);
                         probeMissing(requester, generation, missing, next + 1);
                     });
}

void CodexAppServerWatch::fetchLongList(const Requester& requester, std::int64_t generation) {
    codexInventoryRequest(requester, "thread/list", {{"limit", inventoryLongList}}, generation,
                     [this, generation](CodexRequestResult result) {
                         if (const AnyCodableLike* list = std::get_if<AnyCodableLike>(&result)) {
                             applyCodexThreadListReply(*list);
                         }
                         endPoll(generation);
                     });
}

void CodexAppServerWatch::endPoll(std::int64_t generation) {
    if (pollGeneration == generation) pollInFlight = false;
}

void CodexAppServerWatch::applyCodexThreadListReply(const AnyCodableLike& result) {
    const AnyCodableLike* data = result.member("data");
    if (!data || !data->asArray()) return;
    bool changed = false;
    for (const AnyCodableLike& row : *data->asArray()) changed = enrichCodexCard(row) || changed;
    if (changed) host.refreshDerivedState(host.now());
}

bool CodexAppServerWatch::codexThreadRowWouldEnrich(const AnyCodableLike& row) {
    const std::optional<std::string> threadId = rowId(row);
    if (!threadId) return false;
    const std::optional<std::string> sessionId = host.findSessionId(*threadId);
    const SessionSnapshot* found = sessionId ? card(*sessionId) : nullptr;
    return found && !CodexThreadRowFill::make(*threadId, *row.asObject(), *found).empty();
}

bool CodexAppServerWatch::enrichCodexCard(const AnyCodableLike& row) {
    const std::optional<std::string> threadId = rowId(row);
    if (!threadId) return false;
    const std::optional<std::string> sessionId = host.findSessionId(*threadId);
    const SessionSnapshot* found = sessionId ? card(*sessionId) : nullptr;
    if (!found) return false;
    const CodexThreadRowFill fill = CodexThreadRowFill::make(*threadId, *row.asObject(), *found);
    if (fill.empty()) return false;
    SessionSnapshot enriched = *found;
    if (fill.title) {
        enriched.sessionTitle = fill.title;
        enriched.sessionTitleSource = SessionTitleSource::codexAppServerThreadName;
    }
    if (fill.cwd) enriched.cwd = fill.cwd;
    if (fill.transcriptPath) enriched.transcriptPath = fill.transcriptPath;
    if (fill.termBundleId) enriched.termBundleId = fill.termBundleId;
    if (fill.promotesBundleGuess) enriched.codexAppBundleIsProcessGuess = false;
    if (fill.providerSessionId) enriched.providerSessionId = fill.providerSessionId;
    host.storeSession(*sessionId, std::move(enriched));
    // The tailer follows the card's new transcript once the card holds it.
    if (fill.transcriptPath) host.attachTranscriptTailerIfNeeded(*sessionId);
    return true;
}

} // namespace torvel
