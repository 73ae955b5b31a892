/*
 * Keeps the sub-agent rows of Codex cards in step with what the parent's rollout says about its
 * children. A pass compares the file's signature with the remembered one: an unchanged file has
 * its remembered child map laid over the card again, a changed one becomes a job for a pool
 * thread. The worker scans file tails and queues the results to the main thread, where they reach
 * the host, the memory and the card. The memory and both flags have no lock, so passes have to
 * start on the main thread.
 */
#include "Torvel/Codex/CodexSubagentSync.h"

#include "TorvelCore/Codex/CodexPermissionAskCarry.h"
#include "TorvelCore/Transcripts/FileWindow.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace torvel {

namespace CodexParentRollouts {

std::optional<CodexParentRolloutTail> readParentRolloutTail(const std::string& path, const ProgressFileSignature& signature,
                                                            const std::optional<CodexSubagentRecordsRead>& memo) {
    if (signature.size == 0) return std::nullopt;
    const std::optional<Bytes> bytes = FileWindow::tail(path, tailBytes);
    if (!bytes || bytes->empty()) return std::nullopt;
    // A file that changed while it was read is left for the next pass.
    if (ProgressFileSignature::read(path) != signature) return std::nullopt;
    CodexParentRolloutTail tail;
    tail.signature = signature;
    tail.tailStart = signature.size > bytes->size() ? signature.size - bytes->size() : 0;
    // The remembered scan can be continued only in the same epoch and when its end lies inside
    // this tail. With a tail covering bytes 700 to 1000, a memo ending at 900 resumes there; one
    // ending at 600 leaves a gap, so the scan starts afresh at 700.
    tail.cachedValid = memo && memo->signature.epoch == signature.epoch && memo->originEnd >= tail.tailStart &&
                       memo->originEnd <= signature.size;
    tail.scanFrom = tail.cachedValid ? memo->originEnd : tail.tailStart;
    const std::string_view text = asStringView(*bytes).substr(static_cast<std::size_t>(tail.scanFrom - tail.tailStart));
    // The remembered turn id is passed in only on a resumed scan, since after a gap another turn
    // may have begun.
    const JSONLTailer::ScanResult scan =
        JSONLTailer::scanLines(text, tail.cachedValid ? memo->turnID : std::nullopt, CodexPermissionAskCarry{},
                               std::nullopt, TranscriptOriginContext{signature.epoch, tail.scanFrom});
    tail.window = scan.delta.originWindow.value_or(TranscriptOriginWindow{signature.epoch, tail.scanFrom, {}});
    tail.finalTurnID = scan.finalCodexTurnID;
    return tail;
}

// Decides whether the window joins on to what was consumed before. A record still lacking its turn
// context, or a tail that starts mid-file without a valid memo, is refused. Without a transcript
// cursor of the same epoch there is nothing to join; otherwise a scan from 900 needs a cursor at
// 900 or beyond, as one at 850 would skip 50 bytes.
bool feedsDoneEngine(const CodexParentRolloutTail& tail, const std::optional<DoneActivityFrontier>& frontier) {
    for (const DoneOriginRecord& record : tail.window.records) {
        if (record.needsTurnContext == true) return false;
    }
    const bool contiguous = tail.tailStart == 0 || tail.cachedValid;
    if (!contiguous) return false;
    if (!frontier || !frontier->sourceCursors) return true;
    const auto cursor = frontier->sourceCursors->find("transcript");
    if (cursor == frontier->sourceCursors->end() || cursor->second.epoch != tail.window.epoch) return true;
    return cursor->second.consumedThrough >= tail.scanFrom;
}

std::map<std::string, CodexSubagentChildEntry> childMap(const CodexParentRolloutTail& tail,
                                                        const std::optional<CodexSubagentRecordsRead>& memo) {
    std::map<std::string, CodexSubagentChildEntry> latest;
    if (tail.cachedValid && memo) latest = memo->latest;
    for (const DoneOriginRecord& record : tail.window.records) {
        if (!record.childID || !record.childKind || !record.occurredAt) continue;
        std::string kind;
        switch (*record.childKind) {
        case ProgressFactKind::started: kind = "started"; break;
        case ProgressFactKind::resumed: kind = "interacted"; break;
        case ProgressFactKind::completed: kind = "completed"; break;
        default: continue;
        }
        // Records are taken in window order, so a child's later record replaces its earlier one,
        // including one carried over from the memo.
        latest.insert_or_assign(*record.childID, CodexSubagentChildEntry{kind, *record.occurredAt, record.revision});
    }
    // Entries whose record ended at or before the tail's start are dropped, even remembered ones,
    // so the map covers no more than the present tail.
    std::erase_if(latest, [&](const auto& entry) { return entry.second.recordEnd <= tail.tailStart; });
    return latest;
}

// Updates existing rows and never adds one. Applying the same map twice changes nothing the second
// time, which lets a pass repeat it freely.
bool applyChildMap(SessionSnapshot& card, const std::map<std::string, CodexSubagentChildEntry>& latest) {
    bool changed = false;
    for (const auto& [childId, entry] : latest) {
        const auto row = card.subagents.find(childId);
        if (row == card.subagents.end()) continue;
        SubagentState& state = row->second;
        if (entry.kind == "completed") {
            if (state.status != AgentActivity::idle || state.currentTool) {
                state.status = AgentActivity::idle;
                state.currentTool.reset();
                changed = true;
            }
        } else if (state.status == AgentActivity::finishedFlare || state.status == AgentActivity::idle) {
            // Only a resting row is woken; any other status, such as one waiting for input, stays
            // as it is.
            state.status = AgentActivity::working;
            changed = true;
        }
        if (entry.at > state.lastEventAt) {
            state.lastActivity = entry.at;
            state.lastEventAt = entry.at;
            changed = true;
        }
    }
    return changed;
}

} // namespace CodexParentRollouts

CodexSubagentSync::CodexSubagentSync(CodexSubagentSyncHost& host, QObject* parent) : QObject(parent), host(host) {}

bool CodexSubagentSync::syncCodexSubagentsFromParentRollouts() {
    bool changed = false;
    std::vector<Job> jobs;
    const std::vector<std::pair<std::string, SessionSnapshot>> cards = host.sessionPairs();
    // A removed card's memory goes with it.
    std::erase_if(codexSubagentRecordsRead, [&](const auto& entry) {
        return std::none_of(cards.begin(), cards.end(), [&](const auto& card) { return card.first == entry.first; });
    });
    for (const auto& [key, card] : cards) {
        if (card.source != "codex" || card.subagents.empty() || !card.transcriptPath) continue;
        const std::optional<ProgressFileSignature> signature = ProgressFileSignature::read(*card.transcriptPath);
        if (!signature) continue;
        const auto memo = codexSubagentRecordsRead.find(key);
        if (memo != codexSubagentRecordsRead.end() && memo->second.signature == *signature) {
            if (memo->second.latest.empty()) continue;
            // The card is fetched anew because the list above holds copies, and storing an old
            // copy could undo a later change.
            std::optional<SessionSnapshot> live = host.card(key);
            if (live && CodexParentRollouts::applyChildMap(*live, memo->second.latest)) {
                host.storeCard(key, *live);
                changed = true;
            }
            continue;
        }
        std::optional<CodexSubagentRecordsRead> known;
        // The worker gets its own copy of the memo, since the map may change on the main thread
        // meanwhile.
        if (memo != codexSubagentRecordsRead.end()) known = memo->second;
        jobs.push_back(Job{key, *card.transcriptPath, *signature, std::move(known)});
    }
    if (jobs.empty()) return changed;
    if (reading) {
        // One read runs at a time. These jobs are dropped, and the landing starts a new pass with
        // fresh signatures instead.
        rereadWhenLanded = true;
        return changed;
    }
    reading = true;
    QPointer<CodexSubagentSync> self(this);
    QThreadPool::globalInstance()->start([self, jobs = std::move(jobs)] {
        auto tails = std::make_shared<std::vector<std::pair<Job, CodexParentRolloutTail>>>();
        for (const Job& job : jobs) {
            // A tail that could not be read leaves the memory as it was, so a later pass can try
            // the file again.
            if (std::optional<CodexParentRolloutTail> tail =
                    CodexParentRollouts::readParentRolloutTail(job.path, job.signature, job.memo)) {
                tails->emplace_back(job, std::move(*tail));
            }
        }
        // The pointer is only tested on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, tails] {
                if (!self) return;
                self->reading = false;
                bool landed = false;
                // The call to apply stands before the "||" so that every tail is applied, even
                // after one has reported a change.
                for (const auto& [job, tail] : *tails) landed = self->apply(job, tail) || landed;
                if (landed) self->host.landedChanges();
                if (self->rereadWhenLanded) {
                    self->rereadWhenLanded = false;
                    // Both flags are cleared by now, so this pass can start a read of its own. Its
                    // result is announced here because no outside caller receives it.
                    if (self->syncCodexSubagentsFromParentRollouts()) self->host.landedChanges();
                }
            },
            Qt::QueuedConnection);
    });
    return changed;
}

bool CodexSubagentSync::apply(const Job& job, const CodexParentRolloutTail& tail) {
    const std::optional<SessionSnapshot> before = host.card(job.key);
    // The card may have gone or moved to another transcript while the worker was reading.
    if (!before || before->transcriptPath != job.path) return false;
    host.ingestProgressWindow(tail.window, job.key);
    if (CodexParentRollouts::feedsDoneEngine(tail, before->doneActivityFrontier)) host.ingestDoneOrigins(tail.window, job.key);
    bool changed = false;
    if (const std::optional<SessionSnapshot> after = host.card(job.key);
        after && (after->doneActivityFrontier != before->doneActivityFrontier ||
                  after->subagentProgress != before->subagentProgress)) {
        changed = true;
    }
    std::map<std::string, CodexSubagentChildEntry> latest = CodexParentRollouts::childMap(tail, job.memo);
    // Stored even when the map is empty, so an unchanged file is not scanned again.
    codexSubagentRecordsRead.insert_or_assign(
        job.key, CodexSubagentRecordsRead{tail.signature, latest, tail.window.end, tail.finalTurnID});
    if (latest.empty()) return changed;
    // Fetched after the ingest calls; writing back the earlier copy would lose what they changed.
    std::optional<SessionSnapshot> live = host.card(job.key);
    if (live && CodexParentRollouts::applyChildMap(*live, latest)) {
        host.storeCard(job.key, *live);
        changed = true;
    }
    return changed;
}

} // namespace torvel
