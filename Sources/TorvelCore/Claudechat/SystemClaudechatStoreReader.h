#pragma once

#include "TorvelCore/Claudechat/ClaudechatStoreReader.h"
#include "TorvelCore/Claudechat/V8Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Reads the desktop app's IndexedDB folder through a private copy made for each read and removed
// after it; the desktop app's own files are never written or locked.
class SystemClaudechatStoreReader final : public ClaudechatStoreReader {
public:
    // A conversation dated this many seconds in the future is still fresh, and the conversation
    // store's cutoff lies as much further back than the window.
    static constexpr double clockSkewTolerance = 5;
    // The web host the desktop app loads, which names its store's folders.
    static constexpr std::string_view webHost = "claude.ai";

    // `<config home>/Claude/IndexedDB`, where the desktop app keeps its store on Linux.
    static std::string defaultDir();
    // The LevelDB folder and the blob folder inside an IndexedDB folder.
    static std::string levelDBFolderName();
    static std::string blobFolderName();

    // The newest modification time of the live store's log files, to tell whether a read is due;
    // opens no file. None without a log file.
    static std::optional<TimePoint> newestLogMtime(const std::string& indexedDBDir);
    // Whether a decoded cache is that of a signed-out session.
    static bool isSignedOutCache(const V8Value& cache);

    // `workingFolderParent` holds each read's private copy (`ClaudechatWorkingFolder::defaultParent()`).
    explicit SystemClaudechatStoreReader(std::string indexedDBDir, std::string workingFolderParent = {});

    std::optional<std::vector<DecodedConversation>> readRecent(TimePoint now, double window) const override;
    ClaudechatReadReport readRecentReport(TimePoint now, double window) const override;
    ClaudechatReadReport readRecentReport(TimePoint now, double window, bool includeChats) const override;

    const std::string indexedDBDir;
    const std::string workingFolderParent;
};

} // namespace torvel
