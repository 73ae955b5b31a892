/*
 * Follows transcript files and passes what is appended to onDelta. Attaching opens a file,
 * registers its descriptor with the watcher and stores a Watch; events then reach handleEvents,
 * which reads from the stored offset, folds complete lines and keeps an unfinished one for later.
 * attach, detach and detachAll hop onto the queue, where the watches and pending re-attaches are
 * managed, so the OnQueue methods and handleEvents must run there. A replaced file is attached
 * anew from its start, a truncated one is reread from offset zero. A stored Watch's descriptor is
 * closed on detach or in the destructor.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "TorvelCore/Status/Progress/ProgressFileSignature.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

// Held by shared_ptr so that callbacks can refer to it weakly: once a detach drops it, a late
// event finds nothing to act on.
struct JSONLTailer::Watch {
    std::string sessionId;
    std::string filePath;
    int fd = -1;
    // Position of the next byte to read. The bytes in pendingFragment lie directly before it.
    std::int64_t offset = 0;
    std::uint64_t inode = 0;
    Bytes pendingFragment;
    // An unfinished line grew past the limit: its bytes are dropped up to its newline.
    bool droppingOverlongLine = false;
    std::optional<std::string> codexTurnID;
    std::optional<FileWatcher::Token> source;
    bool isCodex = false;
    bool trackOrigin = false;
    std::optional<ProgressScanContext> progressContext;
    // Identifies the stream that positions belong to. Without it handleEvents gathers neither
    // origin nor progress records.
    std::optional<std::string> progressEpoch;
    // Asks still open after the last scanned line; foldCodex feeds them into the next scan.
    CodexPermissionAskCarry permissionCarry;
    std::optional<bool> desktopApp;
};

namespace {

struct ReadOutcome {
    Bytes bytes;
    bool failed = false;
    // Also set when the file ends exactly at the limit; the follow-up pass then simply reads
    // nothing.
    bool reachedLimit = false;
};

ReadOutcome readFrom(int fd, std::size_t chunkSize, std::size_t limit) {
    ReadOutcome outcome;
    std::vector<std::uint8_t> chunk(chunkSize);
    while (outcome.bytes.size() < limit) {
        const std::size_t want = std::min(chunkSize, limit - outcome.bytes.size());
        const ssize_t got = ::read(fd, chunk.data(), want);
        if (got > 0) {
            outcome.bytes.insert(outcome.bytes.end(), chunk.begin(), chunk.begin() + got);
            continue;
        }
        if (got == 0) return outcome;
        // An interrupted read is retried, while one that would block ends the pass like an end of
        // file.
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return outcome;
        outcome.failed = true;
        return outcome;
    }
    outcome.reachedLimit = true;
    return outcome;
}

} // namespace

// Shared ownership is required, since the callbacks are built from weak_from_this, which needs an
// owning shared_ptr.
std::shared_ptr<JSONLTailer> JSONLTailer::make(std::shared_ptr<SerialQueue> queue, std::shared_ptr<FileWatcher> watcher,
                                               DeltaCallback onDelta, EpochReader epochOf) {
    return std::shared_ptr<JSONLTailer>(
        new JSONLTailer(std::move(queue), std::move(watcher), std::move(onDelta), std::move(epochOf)));
}

// In the initialiser epochOf means the parameter, tested before it is moved from. An empty reader
// is replaced by one that takes the epoch from the file's signature.
JSONLTailer::JSONLTailer(std::shared_ptr<SerialQueue> queue, std::shared_ptr<FileWatcher> watcher,
                         DeltaCallback onDelta, EpochReader epochOf)
    : queue(std::move(queue)),
      watcher(std::move(watcher)),
      onDelta(std::move(onDelta)),
      epochOf(epochOf ? std::move(epochOf) : [](const std::string& path) -> std::optional<std::string> {
          if (auto signature = ProgressFileSignature::read(path)) return signature->epoch;
          return std::nullopt;
      }) {}

JSONLTailer::~JSONLTailer() {
    for (auto& [sessionId, watch] : watches) {
        // Cancelled before the close: a closed descriptor number can be reused for another file,
        // which the watcher would then be looking at.
        if (watch->source && watcher) watcher->cancel(*watch->source);
        ::close(watch->fd);
    }
    for (auto& [sessionId, pending] : pendingReattaches) pending.cancel();
}

void JSONLTailer::attach(const std::string& sessionId, const std::string& filePath, bool seedCodexTurnAtEOF,
                         std::optional<ProgressScanContext> progressContext, bool trackOrigin, bool fromStart) {
    // Weak, so that queued work does not keep the tailer alive. The arguments are captured by
    // value because they must outlast this call.
    std::weak_ptr<JSONLTailer> weak = weak_from_this();
    queue->async([weak, sessionId, filePath, seedCodexTurnAtEOF, progressContext, trackOrigin, fromStart] {
        auto self = weak.lock();
        if (!self) return;
        self->detachOnQueue(sessionId);
        if (fromStart) {
            self->attachFromStartOnQueue(sessionId, filePath, seedCodexTurnAtEOF, progressContext, trackOrigin);
        } else {
            self->attachOnQueue(sessionId, filePath, std::nullopt, seedCodexTurnAtEOF, progressContext, trackOrigin);
        }
    });
}

void JSONLTailer::attachFromStartOnQueue(const std::string& sessionId, const std::string& path, bool codex,
                                         const std::optional<ProgressScanContext>& progressContext,
                                         bool trackOrigin) {
    // The explicit offset 0 also keeps attachOnQueue from seeding; the contents go through the
    // regular fold instead.
    attachOnQueue(sessionId, path, 0, codex, progressContext, trackOrigin);
    // What the file already holds is read at once: a file that replaced another may never be
    // written again (an agent that rewrote its log without the turn it took back).
    if (const auto watch = watches.find(sessionId); watch != watches.end()) {
        handleEvents(watch->second, FileWatchEvents{.write = true});
    }
}

void JSONLTailer::detach(const std::string& sessionId) {
    std::weak_ptr<JSONLTailer> weak = weak_from_this();
    queue->async([weak, sessionId] {
        if (auto self = weak.lock()) self->detachOnQueue(sessionId);
    });
}

void JSONLTailer::detachAll() {
    std::weak_ptr<JSONLTailer> weak = weak_from_this();
    queue->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // The ids are gathered first because detachOnQueue erases from both maps, which would
        // upset a loop running over them.
        std::vector<std::string> sessionIds;
        for (const auto& [sessionId, watch] : self->watches) sessionIds.push_back(sessionId);
        for (const auto& [sessionId, pending] : self->pendingReattaches) sessionIds.push_back(sessionId);
        for (const std::string& sessionId : sessionIds) self->detachOnQueue(sessionId);
    });
}

int JSONLTailer::activeSessionCount() const {
    // Sessions waiting for a re-attach are not counted.
    return queue->sync([this] { return static_cast<int>(watches.size()); });
}

void JSONLTailer::attachOnQueue(const std::string& sessionId, const std::string& path,
                                std::optional<std::int64_t> initialOffset, bool codex,
                                const std::optional<ProgressScanContext>& progressContext, bool trackOrigin) {
    detachOnQueue(sessionId);
    // Non-blocking, so a FIFO at the path cannot hold the queue; only regular files are followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return;
    }
    auto watch = std::make_shared<Watch>();
    watch->sessionId = sessionId;
    watch->filePath = path;
    watch->fd = fd;
    // Without an initial offset, following starts at the current end and existing content is not
    // reported as new.
    watch->offset = initialOffset.value_or(static_cast<std::int64_t>(status.st_size));
    watch->inode = static_cast<std::uint64_t>(status.st_ino);
    watch->isCodex = codex;
    watch->trackOrigin = trackOrigin;
    watch->progressContext = progressContext;
    watch->progressEpoch = epochOf(path);

    std::weak_ptr<JSONLTailer> weakSelf = weak_from_this();
    // A strong reference here would let the watcher's callback keep a detached Watch alive.
    std::weak_ptr<Watch> weakWatch = watch;
    watch->source = watcher ? watcher->watchDescriptor(fd, queue,
                                                       [weakSelf, weakWatch](FileWatchEvents events) {
                                                           auto self = weakSelf.lock();
                                                           auto current = weakWatch.lock();
                                                           if (self && current) self->handleEvents(current, events);
                                                       })
                            : std::nullopt;
    if (!watch->source) {
        ::close(fd);
        return;
    }

    std::optional<CodexPermissionAsk> chosen;
    // The seed ends at the same size that became the offset, so bytes written in the meantime are
    // neither missed nor read twice.
    if (codex && !initialOffset) seedCodex(*watch, static_cast<std::int64_t>(status.st_size), chosen);
    watches[sessionId] = watch;

    // Sent after the watch has been stored. No answers are listed, since the ask was already
    // standing when following began.
    if (chosen) {
        ScanResult::Delta standing;
        standing.codexPermissionAsk = CodexPermissionAskSignal::standing(chosen->callId, chosen->kinds);
        standing.codexPermissionAskState = CodexPermissionAskState{watch->permissionCarry.standing, {}};
        onDelta(ConversationTailDelta(sessionId, standing));
    }
}

// Recovers the turn id, the unfinished line and the open asks from the end of an existing log. If
// the scan yields nothing, the watch keeps its blank state.
void JSONLTailer::seedCodex(Watch& watch, std::int64_t size, std::optional<CodexPermissionAsk>& chosen) {
    const TimePoint now = WallClock::now();
    std::optional<ScanResult> seed = codexSeedScan(watch.fd, size);
    if (!seed) return;
    CodexPermissionAskCarry carry = seed->finalPermissionCarry;
    if (!carry.standing.empty()) {
        const std::optional<bool> desktop = desktopAnswer(watch);
        // An unknown answer counts as no, and the asks are dropped rather than carried.
        if (desktop != true) {
            carry.standing.clear();
        } else if (const auto modified = codexRolloutModificationDate(watch.fd);
                   modified && secondsBetween(*modified, now) < codexStandingAskMaxAge) {
            // Reached for a recently modified file. In an older one the asks are not announced but
            // stay in the carry, so a later output can still answer them.
            chosen = carry.standing.back();
        }
    }
    watch.codexTurnID = std::move(seed->finalCodexTurnID);
    // The first append completes this line; without it the scan would see just the second half of
    // the record.
    watch.pendingFragment = std::move(seed->trailingFragment);
    watch.permissionCarry = std::move(carry);
}

std::optional<JSONLTailer::ScanResult> JSONLTailer::codexSeedScan(int fd, std::int64_t endingAt) {
    if (fd < 0 || endingAt < 1) return std::nullopt;
    // A file shorter than the window is read whole; a file 100 bytes longer is read from position
    // 100.
    const std::size_t length = static_cast<std::size_t>(std::min<std::int64_t>(endingAt, codexSeedWindow));
    std::string block(length, '\0');
    ssize_t got = 0;
    do {
        // pread leaves the descriptor's own position alone.
        got = ::pread(fd, block.data(), length, static_cast<off_t>(endingAt - static_cast<std::int64_t>(length)));
    } while (got < 0 && errno == EINTR);
    // Fewer bytes than asked for, as when the file shrank since its size was taken, count as
    // failure.
    if (got < 0 || static_cast<std::size_t>(got) != length) return std::nullopt;
    std::string_view view = block;
    if (endingAt > static_cast<std::int64_t>(codexSeedWindow)) {
        // Start at a line boundary: the block's first line is most likely cut.
        const std::size_t newline = view.find('\n');
        if (newline == std::string_view::npos) return std::nullopt;
        view.remove_prefix(newline + 1);
    }
    return scanLines(view, std::nullopt, CodexPermissionAskCarry{});
}

std::optional<bool> JSONLTailer::desktopAnswer(Watch& watch) {
    if (watch.desktopApp) return watch.desktopApp;
    const std::optional<bool> answer = codexRolloutDesktopAnswer(watch.fd);
    // Just a definite answer is cached; an unknown one is looked up again next time.
    if (answer) watch.desktopApp = answer;
    return answer;
}

void JSONLTailer::detachOnQueue(const std::string& sessionId) {
    // A detach also wins over a re-attach still waiting after a replacement.
    if (const auto pending = pendingReattaches.find(sessionId); pending != pendingReattaches.end()) {
        pending->second.cancel();
        pendingReattaches.erase(pending);
    }
    const auto found = watches.find(sessionId);
    // Detaching an unknown session does nothing, which lets callers detach without checking first.
    if (found == watches.end()) return;
    // Keeps the Watch alive after its map entry is gone, as its descriptor is still needed below.
    const std::shared_ptr<Watch> watch = found->second;
    watches.erase(found);
    if (watch->source && watcher) watcher->cancel(*watch->source);
    ::close(watch->fd);
    watch->fd = -1;
}

void JSONLTailer::handleEvents(const std::shared_ptr<Watch>& watch, FileWatchEvents events) {
    const auto current = watches.find(watch->sessionId);
    // Pointers are compared because the session may meanwhile have a new watch; an event for the
    // old one must not touch its state.
    if (current == watches.end() || current->second != watch) return;

    if (events.deleted || events.renamed || events.revoked) {
        // Copied before detaching: attachFromStartOnQueue passes a reference into the map, and
        // detachOnQueue erases that entry, so watch must not be used afterwards.
        const std::string sessionId = watch->sessionId;
        const std::string path = watch->filePath;
        const bool codex = watch->isCodex;
        const bool trackOrigin = watch->trackOrigin;
        const std::optional<ProgressScanContext> progressContext = watch->progressContext;
        detachOnQueue(sessionId);
        std::weak_ptr<JSONLTailer> weak = weak_from_this();
        pendingReattaches[sessionId] =
            queue->asyncAfter(replacementReattachDelay, [weak, sessionId, path, codex, progressContext, trackOrigin] {
                auto self = weak.lock();
                if (!self) return;
                // Removed before attaching, so that the detach inside does not cancel the work
                // that is currently running.
                self->pendingReattaches.erase(sessionId);
                self->attachFromStartOnQueue(sessionId, path, codex, progressContext, trackOrigin);
            });
        return;
    }

    struct stat byName {};
    // Compares the path with the open descriptor. If the path cannot be examined, reading goes on
    // from the descriptor already held.
    if (::stat(watch->filePath.c_str(), &byName) == 0) {
        // Another inode means the name now belongs to a different file, whose content is read from
        // the start without delay.
        if (static_cast<std::uint64_t>(byName.st_ino) != watch->inode) {
            const std::string sessionId = watch->sessionId;
            const std::string path = watch->filePath;
            const bool codex = watch->isCodex;
            const bool trackOrigin = watch->trackOrigin;
            const std::optional<ProgressScanContext> progressContext = watch->progressContext;
            detachOnQueue(sessionId);
            attachFromStartOnQueue(sessionId, path, codex, progressContext, trackOrigin);
            return;
        }
        // With offset 500 and size 120 the file was cut, so everything derived from the old bytes
        // is reset. A file that has already grown back to 500 or more is not recognised here.
        if (static_cast<std::int64_t>(byName.st_size) < watch->offset) {
            watch->offset = 0;
            watch->pendingFragment.clear();
            watch->droppingOverlongLine = false;
            watch->codexTurnID.reset();
            watch->permissionCarry = {};
            watch->desktopApp.reset();
            // Records read before and after a truncation must never share positions.
            const std::optional<std::string> epoch = epochOf(watch->filePath);
            watch->progressEpoch =
                epoch ? std::optional<std::string>(*epoch + ":truncated:" + UUID::random().uuidString()) : std::nullopt;
        }
    }

    // The stored offset decides, not the descriptor's position; this is what makes the reset to
    // zero above take effect.
    if (::lseek(watch->fd, static_cast<off_t>(watch->offset), SEEK_SET) < 0) return;
    ReadOutcome read = readFrom(watch->fd, readChunkSize, maxBytesPerHandling);
    // The offset has not moved yet, so the next event reads the same bytes again.
    if (read.failed) return;
    const std::int64_t readStart = watch->offset;
    watch->offset += static_cast<std::int64_t>(read.bytes.size());

    std::string_view appended = asStringView(read.bytes);
    // Blocks are scanned together with the waiting fragment, so positions count from its first
    // byte: a read from 100 with 20 bytes waiting has base 80.
    std::int64_t baseOffset = std::max<std::int64_t>(0, readStart - static_cast<std::int64_t>(watch->pendingFragment.size()));
    bool droppedLineEnded = false;
    if (watch->droppingOverlongLine && !appended.empty()) {
        const std::size_t newline = appended.find('\n');
        if (newline == std::string_view::npos) {
            appended = {};
        } else {
            // The dropped line still counts as read: what follows starts after its newline.
            appended.remove_prefix(newline + 1);
            // A read from 1000 whose newline sits at index 49 continues at 1050. The fragment was
            // emptied when dropping began, so it does not enter the sum.
            baseOffset = readStart + static_cast<std::int64_t>(newline + 1);
            watch->droppingOverlongLine = false;
            droppedLineEnded = true;
        }
    }
    std::optional<TranscriptOriginContext> originContext;
    if (watch->trackOrigin && watch->progressEpoch) {
        originContext = TranscriptOriginContext{*watch->progressEpoch, static_cast<std::uint64_t>(baseOffset)};
    }

    std::optional<ProgressScanContext> progressContext;
    if (watch->progressContext && watch->progressEpoch) {
        progressContext = watch->progressContext;
        // The caller's context is copied, and its stream and base are replaced for this read.
        progressContext->streamID = *watch->progressEpoch;
        progressContext->baseOffset = static_cast<std::uint64_t>(baseOffset);
    }

    std::optional<ScanResult::Delta> delta;
    if (watch->isCodex) {
        foldCodex(*watch, appended, progressContext, originContext, delta);
    } else {
        delta = foldAppended(appended, watch->pendingFragment, watch->codexTurnID, progressContext, originContext).delta;
    }
    // The end of a dropped line can come without a complete line after it. A window without
    // records is still sent, telling the receiver where reading resumes.
    if (!delta && droppedLineEnded && originContext) {
        ScanResult::Delta windowOnly;
        windowOnly.originWindow = TranscriptOriginWindow{originContext->epoch, originContext->baseOffset, {}};
        delta = std::move(windowOnly);
    }
    // Checked after the fold, when the fragment holds nothing but the unfinished line. Dropping it
    // bounds the memory a line without a newline can take.
    if (watch->pendingFragment.size() > pendingFragmentLimit) {
        watch->pendingFragment = Bytes();
        watch->droppingOverlongLine = true;
    }

    if (delta) onDelta(ConversationTailDelta(watch->sessionId, *delta));

    // The rest is read in a new queue item instead of a loop, so one large file does not hold the
    // queue. Nothing else may announce these bytes, as they are already written.
    if (read.reachedLimit) {
        std::weak_ptr<JSONLTailer> weakSelf = weak_from_this();
        std::weak_ptr<Watch> weakWatch = watch;
        queue->async([weakSelf, weakWatch] {
            auto self = weakSelf.lock();
            auto current = weakWatch.lock();
            if (self && current) self->handleEvents(current, FileWatchEvents{.write = true});
        });
    }
}

// Counterpart of foldAppended that also carries permission asks from one read to the next. delta
// stays untouched when there is nothing to report.
void JSONLTailer::foldCodex(Watch& watch, std::string_view appended,
                            const std::optional<ProgressScanContext>& progressContext,
                            const std::optional<TranscriptOriginContext>& originContext,
                            std::optional<ScanResult::Delta>& delta) {
    if (appended.empty()) return;
    const bool hasNewline = appended.find('\n') != std::string_view::npos;
    watch.pendingFragment.insert(watch.pendingFragment.end(), appended.begin(), appended.end());
    // Without a newline no line is complete, so the bytes just wait in the fragment.
    if (!hasNewline) return;
    ScanResult scan =
        scanLines(asStringView(watch.pendingFragment), watch.codexTurnID, watch.permissionCarry, progressContext,
                                originContext);
    watch.codexTurnID = std::move(scan.finalCodexTurnID);
    watch.pendingFragment = std::move(scan.trailingFragment);
    CodexPermissionAskCarry carry = std::move(scan.finalPermissionCarry);
    // The lookup is made when a permission ask is at stake. Unless the answer is a definite yes,
    // signal, state and open asks are all removed, while the rest of the delta is kept.
    if (scan.delta.codexPermissionAsk || !carry.standing.empty()) {
        if (desktopAnswer(watch) != true) {
            scan.delta.codexPermissionAsk.reset();
            scan.delta.codexPermissionAskState.reset();
            carry.standing.clear();
        }
    }
    // Stored even when the delta turns out empty, since asks may stay open across reads that bring
    // no change.
    watch.permissionCarry = std::move(carry);
    if (!scan.delta.isEmpty()) delta = std::move(scan.delta);
}

} // namespace torvel
