#pragma once

#include "Torvel/ClaudeApp/ClaudeStoreReadConsumers.h"
#include "Torvel/ClaudeApp/ClaudeStoreReadsHost.h"
#include "TorvelCore/Claudechat/ClaudechatReadReport.h"
#include "TorvelCore/Claudechat/ReactQueryCacheReading.h"
#include "TorvelCore/Cowork/CoworkCloudReading.h"
#include "TorvelCore/Support/Time.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace torvel {

class ClaudechatCards;
class CoworkCards;

// When the desktop app's store is read, the read on a pool thread, and its report landing on the
// main thread for the chat cards and the Cowork cloud tasks. The pass runs every heartbeat and
// only looks at the store's log times; a read runs when their newest time changed, a consumer was
// added, or the first time, and at most one runs at a time.
class ClaudeStoreReads final : public QObject {
public:
    // Seconds of chat activity a read takes in, and again when its report lands.
    static constexpr double readWindow = 1800;

    ClaudeStoreReads(ClaudeStoreReadsHost& host, ClaudechatCards& chats, CoworkCards& cowork, QObject* parent = nullptr);
    ~ClaudeStoreReads() override;

    void integrateClaudechatPresence();
    void noteClaudeStoreCacheReading(const ReactQueryCacheReading& reading);
    // Drops the read in flight: it applies nothing.
    void cancel();
    bool readInFlight() const { return claudechatReadTask != nullptr; }

    // Absent until the first pass; then the consumers the last dispatched read serves.
    std::optional<ClaudeStoreReadConsumers> claudeStoreReadConsumers;
    std::optional<TimePoint> lastClaudechatLogMtime;
    // The cancel flag of the read in flight.
    std::shared_ptr<std::atomic<bool>> claudechatReadTask;
    std::uint64_t claudechatReadGeneration = 0;
    bool claudeStoreReadIntegrating = false;
    // The last read's cache says nobody is signed in to the desktop app.
    bool claudeStoreSignedOut = false;

private:
    void dispatchClaudechatRead(ClaudeStoreReadConsumers consumers);
    void land(const ClaudechatReadReport& report, const std::optional<CoworkCloudReading>& cloudReading,
              bool includedChats, TimePoint readStartedAt);

    ClaudeStoreReadsHost& host;
    ClaudechatCards& chats;
    CoworkCards& cowork;
};

} // namespace torvel
