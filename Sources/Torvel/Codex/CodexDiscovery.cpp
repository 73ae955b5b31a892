/*
 * Matches running Codex processes to rollout files and builds a session record for each thread
 * worth showing. `findActiveCodexSessions` drives the pass: it orders the processes, picks
 * candidate files for one process, then turns those files into records before moving to the next.
 * One set of seen thread ids is shared by the whole pass, so the first process to reach a thread
 * keeps it and the process order matters. What a thread is gets decided from the rollout's
 * metadata and the catalogue row together, and a helper may bring in a card for the desktop-app
 * conversation above it.
 */
#include "Torvel/Codex/CodexDiscovery.h"

#include "Torvel/Codex/CodexCatalogue.h"
#include "Torvel/Codex/CodexRolloutMeta.h"
#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Codex/CodexThreadClassifier.h"
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Codex/CodexRolloutConversation.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"
#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace torvel::CodexDiscovery {

namespace {

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// A process sitting in "/" is treated like one whose folder is unknown, so its rollouts are not
// matched by folder.
bool isUsableFolder(const std::optional<std::string>& cwd) { return cwd && !cwd->empty() && *cwd != "/"; }

bool isUser(const CodexThreadKind& kind) { return std::holds_alternative<CodexThreadKind::User>(kind.value); }

// Either source may be missing; it is passed on as absent, and the classifier settles the kind
// from what is left.
CodexThreadKind combinedKind(const std::optional<CodexRolloutMeta>& meta, const std::optional<CodexCatalogue::Thread>& row) {
    std::optional<CodexThreadKind> fromRollout;
    if (meta) fromRollout = meta->kind;
    std::optional<CodexThreadKind> fromRow;
    if (row) fromRow = CodexThreadClassifier::classifyCatalogue(row->source, row->threadSource);
    return CodexThreadClassifier::combine(fromRollout, fromRow);
}

std::unique_ptr<CodexCatalogue> openCatalogue(const std::string& home) {
    return CodexCatalogue::open(CodexStateReaders::codexStatePath(home));
}

// What every record of one rollout shares, whatever kind of card it makes.
DiscoveredSession rolloutRecord(const std::string& threadId, std::string cwd, std::optional<std::int32_t> pid,
                                const std::string& path, TimePoint modified) {
    DiscoveredSession session;
    session.sessionId = threadId;
    session.cwd = std::move(cwd);
    auto [model, messages] = CodexRolloutConversation::readRecentFromCodexTranscript(path);
    session.model = std::move(model);
    session.recentMessages = std::move(messages);
    session.pid = pid;
    session.modifiedAt = modified;
    session.source = "codex";
    session.transcriptPath = path;
    return session;
}

// Whether discovery should start the card as working although its rollout has not said so yet.
bool seedsTurn(const std::string& threadId, const std::string& path, TimePoint modified, TimePoint now,
               const std::string& historyPath) {
    // The age test comes first because it is the cheapest: a rollout untouched for more than 300
    // seconds costs neither a history query nor a tail read. A status found in the rollout wins
    // over the history database, so seeding only fills a gap.
    return secondsBetween(modified, now) <= seedingWindowSeconds &&
           CodexCatalogue::latestTurnIsInProgress(threadId, historyPath) && !codexRolloutTurnStatus(path);
}

// One sign is enough: a source word listed for the app, or an originator known as the app's.
bool belongsToTheDesktopApp(const CodexCatalogue::Thread& row) {
    if (row.source && CodexThreadClassifier::appSources().contains(CodexThreadClassifier::normalizedWord(*row.source))) {
        return true;
    }
    return JSONLTailer::isCodexAppOriginator(row.originator);
}

// The desktop-app conversation above a running helper, as a card of its own; none when it does
// not qualify.
std::optional<DiscoveredSession> parentCard(const CodexCatalogue::Thread& ancestor, const std::string& childParentThread,
                                            std::optional<std::int32_t> pid, double horizon, TimePoint now,
                                            const std::string& historyPath) {
    if (!belongsToTheDesktopApp(ancestor) || ancestor.archived || !ancestor.rolloutPath) return std::nullopt;
    const std::string& path = *ancestor.rolloutPath;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(path);
    // The ancestor was picked from its catalogue row alone. Its rollout is now read as well, and
    // the combined kind must still be the user's.
    if (!isUser(combinedKind(meta, ancestor))) return std::nullopt;
    std::optional<std::string> cwd = meta && meta->cwd ? meta->cwd : ancestor.cwd;
    if (!cwd || cwd->empty() || DiscoveryRules::isSubagentWorktree(*cwd)) return std::nullopt;
    // A file whose time cannot be read counts as modified now, so it is treated as fresh and not
    // as quiet.
    const TimePoint modified = SessionFileSearch::modificationDate(path).value_or(now);
    DiscoveredSession parent = rolloutRecord(ancestor.id, std::move(*cwd), pid, path, modified);
    if (meta) parent.codexOriginator = meta->originator;
    parent.catalogueName = ancestor.name;
    parent.seedsTurnInProgress = seedsTurn(ancestor.id, path, modified, now, historyPath);
    // The conversation is quiet: the card stands only for its running helper.
    if (secondsBetween(modified, now) > horizon) parent.catalogueParentFor = childParentThread;
    return parent;
}

} // namespace

std::string sessionsPath(const std::string& home) { return home + "/.codex/sessions"; }

// A name with more than ten dashed parts keeps its last five. "r-1-2-3-4-5-a-b-c-d-e.jsonl" has
// eleven and gives "a-b-c-d-e", while a name of ten parts or fewer, such as a bare UUID with its
// five, comes back whole.
std::string threadIdOfRollout(std::string_view path) {
    std::string name(std::filesystem::path(std::string(path)).filename().string());
    // Removes each occurrence, not just the ending, so "x.jsonl.jsonl" becomes "x".
    for (std::size_t at = name.find(".jsonl"); at != std::string::npos; at = name.find(".jsonl")) name.erase(at, 6);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t dash = name.find('-', start);
        const std::size_t end = dash == std::string::npos ? name.size() : dash;
        // Empty pieces from doubled, leading or trailing dashes are not counted as parts.
        if (end > start) parts.push_back(name.substr(start, end - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (parts.size() <= 10) return name;
    std::string id;
    for (std::size_t i = parts.size() - 5; i < parts.size(); ++i) {
        if (!id.empty()) id += '-';
        id += parts[i];
    }
    return id;
}

double codexDiscoveryHorizon(std::optional<TimePoint> processStart) { return DiscoveryRules::horizonFor(processStart); }

// Keeps the given order inside each group. With 10 having no folder, 11 inside an app and 12 in a
// terminal, the result is 12, 11, 10. Processes without a folder go last because they may take up
// to 64 rollouts, which would claim threads that belong to a process with a matching folder.
std::vector<std::int32_t> codexDiscoveryOrder(const std::vector<std::int32_t>& pids,
                                              const std::function<std::optional<std::string>(std::int32_t)>& processCwd,
                                              const std::function<bool(std::int32_t)>& isAppBundleShape) {
    std::vector<std::int32_t> terminal;
    std::vector<std::int32_t> insideApp;
    std::vector<std::int32_t> withoutFolder;
    for (std::int32_t pid : pids) {
        if (!isUsableFolder(processCwd(pid))) {
            withoutFolder.push_back(pid);
        } else if (isAppBundleShape(pid)) {
            insideApp.push_back(pid);
        } else {
            terminal.push_back(pid);
        }
    }
    terminal.insert(terminal.end(), insideApp.begin(), insideApp.end());
    terminal.insert(terminal.end(), withoutFolder.begin(), withoutFolder.end());
    return terminal;
}

std::vector<std::string> codexDayFolders(const std::string& base, TimePoint now) {
    std::vector<std::string> folders;
    const std::time_t today = static_cast<std::time_t>(splitSinceEpoch(now).seconds);
    std::tm local{};
    if (!::localtime_r(&today, &local)) return folders;
    for (int offset = 0; offset < dayFoldersSearched; ++offset) {
        std::tm day = local;
        // May reach zero or below; `mktime` carries it into the month before. On 2 March of a
        // common year an offset of 3 gives day -1, which becomes 27 February.
        day.tm_mday -= offset;
        // Lets `mktime` work out daylight saving for that day. Keeping today's flag across a clock
        // change could move the time by an hour, and near midnight that changes the date.
        day.tm_isdst = -1;
        if (std::mktime(&day) == static_cast<std::time_t>(-1)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/%04d/%02d/%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
        const std::string folder = base + name;
        if (isFolder(folder)) folders.push_back(folder);
    }
    return folders;
}

// Gathers candidates from the day folders and the catalogue, sorts them newest first, then narrows
// them by folder if the process has a usable one. An empty answer is normal and means this process
// gets no records.
std::vector<std::string> codexDiscoveryFiles(const std::string& base, const std::string& home,
                                             const std::optional<std::string>& processCwd,
                                             std::optional<TimePoint> processStart, TimePoint now) {
    const TimePoint cutoff = addingSeconds(now, -codexDiscoveryHorizon(processStart));
    std::map<std::string, TimePoint> candidates;
    // Both sources pass through the same tests, so a rollout listed by the catalogue must also
    // exist, be fresh on disk and fit the process's start time. The map is keyed by path, so a
    // file found both ways is kept once.
    const auto consider = [&](const std::string& path) {
        if (candidates.contains(path)) return;
        const std::optional<TimePoint> modified = SessionFileSearch::modificationDate(path);
        if (!modified || *modified < cutoff || !SessionFileSearch::mayBelongToProcess(*modified, processStart)) return;
        candidates.emplace(path, *modified);
    };
    for (const std::string& folder : codexDayFolders(base, now)) {
        for (const std::string& name : SessionFileSearch::entryNames(folder).value_or(std::vector<std::string>())) {
            if (name.ends_with(".jsonl")) consider(folder + "/" + name);
        }
    }
    const std::unique_ptr<CodexCatalogue> catalogue = openCatalogue(home);
    if (catalogue) {
        // A rollout outside the day folders is still found when the catalogue lists it.
        for (const CodexCatalogue::Thread& row : catalogue->threadsUpdated(cutoff, catalogueRowsRead)) {
            if (row.rolloutPath && !row.archived && row.rolloutPath->ends_with(".jsonl")) consider(*row.rolloutPath);
        }
    }
    std::vector<std::pair<std::string, TimePoint>> sorted(candidates.begin(), candidates.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        // Equal times fall back to the path, greater first, so the choice does not vary between
        // scans.
        return a.first > b.first;
    });
    if (isUsableFolder(processCwd)) {
        for (const auto& [path, modified] : sorted) {
            const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(path);
            // Folders are compared as exact text: a trailing slash or a symbolic link makes two
            // spellings of one folder differ. A rollout without a folder cannot match.
            if (!meta || !meta->cwd || *meta->cwd != *processCwd) continue;
            std::optional<CodexCatalogue::Thread> row;
            if (catalogue) row = catalogue->thread(threadIdOfRollout(path));
            // Helpers and internal threads often share the user's folder and may be newer, so they
            // are stepped over instead of ending the search.
            if (!isUser(combinedKind(meta, row))) continue;
            // The folder's newest conversation was archived: older ones are not its process's either.
            if (row && row->archived) return {};
            return {path};
        }
        return {};
    }
    std::vector<std::string> files;
    for (const auto& [path, modified] : sorted) {
        // Kinds are not checked on this path. Helpers can be among these files, and
        // `codexDiscoveredSessions` sorts them out.
        if (files.size() == filesWithoutFolder) break;
        files.push_back(path);
    }
    return files;
}

// Makes one record for a user thread and one for a helper, the latter possibly preceded by its
// ancestor's. `seenSessionIds` is both read and extended, so the caller must pass the same set for
// every process of a scan.
std::vector<DiscoveredSession> codexDiscoveredSessions(const std::vector<std::string>& files, const std::string& home,
                                                       std::optional<std::int32_t> pid,
                                                       const std::optional<std::string>& processCwd,
                                                       std::optional<TimePoint> processStart, TimePoint now,
                                                       std::set<std::string>& seenSessionIds) {
    const double horizon = codexDiscoveryHorizon(processStart);
    const std::string historyPath = CodexStateReaders::codexHistoryPath(home);
    const std::string statePath = CodexStateReaders::codexStatePath(home);
    const std::unique_ptr<CodexCatalogue> catalogue = openCatalogue(home);
    std::vector<DiscoveredSession> records;
    for (const std::string& path : files) {
        const std::string threadId = threadIdOfRollout(path);
        // The id is spent even when the rollout is dropped below.
        if (threadId.empty() || !seenSessionIds.insert(threadId).second) continue;
        const TimePoint modified = SessionFileSearch::modificationDate(path).value_or(now);
        // Checked again because this function takes its files as given, and because time has
        // passed since they were listed.
        if (!DiscoveryRules::isWithinHorizon(modified, now, horizon)) continue;
        const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(path);
        std::optional<CodexCatalogue::Thread> row;
        if (catalogue) row = catalogue->thread(threadId);
        if (row && row->archived) continue;
        const CodexThreadKind kind = combinedKind(meta, row);
        const CodexSubagentMetadata* helper = kind.helperMetadata();
        // Anything that is neither the user's thread nor a helper is dropped here. From this point
        // a null `helper` means a user thread.
        if (!isUser(kind) && !helper) continue;
        // The rollout's own folder comes first, as the process may have been started elsewhere.
        // With neither known there is no card.
        std::optional<std::string> cwd = meta && meta->cwd ? meta->cwd : processCwd;
        if (!cwd || cwd->empty() || DiscoveryRules::isSubagentWorktree(*cwd)) continue;

        DiscoveredSession record = rolloutRecord(threadId, std::move(*cwd), pid, path, modified);
        record.subagentStatus = CodexStateReaders::codexThreadSpawnStatus(threadId, statePath);
        record.codexOriginator = meta ? meta->originator : std::nullopt;
        // The catalogue's originator is just a fallback for a rollout that names none.
        if (!record.codexOriginator && row && row->originator) record.codexOriginator = row->originator;
        if (row) record.catalogueName = row->name;
        if (!helper) {
            record.seedsTurnInProgress = seedsTurn(threadId, path, modified, now, historyPath);
            records.push_back(std::move(record));
            continue;
        }
        if (catalogue) {
            // The climb starts at the direct parent and may end higher. If user thread A spawned B
            // and B spawned this helper, the root is A while `parentSessionId` below is B.
            if (std::optional<CodexCatalogue::Thread> ancestor = catalogue->userAncestor(helper->parentThreadId)) {
                record.codexRootThreadId = ancestor->id;
                if (!seenSessionIds.contains(ancestor->id)) {
                    if (std::optional<DiscoveredSession> parent =
                            parentCard(*ancestor, helper->parentThreadId, pid, horizon, now, historyPath)) {
                        // The ancestor's id is spent only once its card exists. If it did not
                        // qualify, its own rollout can still make a record later in the scan. The
                        // card is added before the helper's, so the parent precedes its child in
                        // the result.
                        seenSessionIds.insert(ancestor->id);
                        records.push_back(std::move(*parent));
                    }
                }
            }
        }
        record.parentSessionId = helper->parentThreadId;
        record.agentType = helper->agentType;
        record.agentNickname = helper->agentNickname;
        // When the tail cannot be read steadily the helper is still reported, just without a turn
        // status or progress from here.
        if (const std::optional<JSONLTailer::ScanResult> progress =
                codexChildProgress(path, helper->parentThreadId, threadId)) {
            record.turnStatus = progress->delta.turnStatus;
            record.progressRecords = progress->delta.progressRecords;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<ConversationTurnStatus> codexRolloutTurnStatus(const std::string& path) {
    const std::optional<std::string> tail = AgentTranscripts::readTranscriptTail(path, turnStatusTailBytes);
    if (!tail) return std::nullopt;
    return JSONLTailer::scanLines(*tail, std::nullopt, CodexPermissionAskCarry{}).delta.turnStatus;
}

// Takes the file's signature before and after reading the tail and gives up if they differ, since
// the offset below is worked out from the first signature and would not fit a file that has grown
// or been replaced.
std::optional<JSONLTailer::ScanResult> codexChildProgress(const std::string& path, const std::string& parentID,
                                                          const std::string& childID) {
    const std::optional<ProgressFileSignature> before = ProgressFileSignature::read(path);
    if (!before) return std::nullopt;
    const std::optional<Bytes> tail = FileWindow::tail(path, turnStatusTailBytes);
    if (!tail || tail->empty()) return std::nullopt;
    if (ProgressFileSignature::read(path) != before) return std::nullopt;
    // The tail's place in the whole file. With 200000 bytes and a tail of 131072 it starts at
    // 68928; a file read whole starts at 0. The comparison keeps the unsigned subtraction from
    // wrapping.
    const std::uint64_t baseOffset = before->size > tail->size() ? before->size - tail->size() : 0;
    const ProgressScanContext context{parentID, {"codex", childID, childID}, "conversation", before->epoch, baseOffset};
    return JSONLTailer::scanLines(asStringView(*tail), std::nullopt, CodexPermissionAskCarry{}, context);
}

// Returns early without Codex processes or without a sessions folder; in the latter case the
// catalogue is not consulted, even if it lists rollouts elsewhere.
std::vector<DiscoveredSession> findActiveCodexSessions(const Pids& candidatePids, const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = findCodexPids(candidatePids);
    if (pids.empty()) return {};
    const std::string& home = host.home.path;
    const std::string base = sessionsPath(home);
    if (!isFolder(base)) return {};
    // Read once, so ages and horizons for all processes are measured from the same moment.
    const TimePoint now = host.clock();
    std::set<std::string> seen;
    std::vector<DiscoveredSession> found;
    // The desktop app ships no Linux build: no Codex executable sits inside its bundle here.
    const auto insideDesktopApp = [](std::int32_t) { return false; };
    for (std::int32_t pid : codexDiscoveryOrder(pids, host.workingDirectory, insideDesktopApp)) {
        const std::optional<std::string> cwd = host.workingDirectory(pid);
        // A process working in a helper's worktree makes no card of its own. Skipping it before
        // the file search also leaves its threads unclaimed for the processes that follow.
        if (isUsableFolder(cwd) && DiscoveryRules::isSubagentWorktree(*cwd)) continue;
        const std::optional<TimePoint> started = host.startTime(pid);
        const std::vector<std::string> files = codexDiscoveryFiles(base, home, cwd, started, now);
        std::vector<DiscoveredSession> records = codexDiscoveredSessions(files, home, pid, cwd, started, now, seen);
        found.insert(found.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    }
    return found;
}

} // namespace torvel::CodexDiscovery
