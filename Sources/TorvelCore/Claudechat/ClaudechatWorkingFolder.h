#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The private folder one read of the desktop app's store works in. The app's chats and
// attachments are copied here, so it is the user's alone (0700, files 0600), under the user's own
// cache folder rather than the shared temporary one, and removed with everything in it when the
// value goes; a read that never finished (a crash) leaves one that the next launch removes.
class ClaudechatWorkingFolder {
public:
    static constexpr std::string_view namePrefix = "claudechat-";

    // Which regular files a copy takes, told from the open file and its status.
    using FileFilter = std::function<bool(int descriptor, const struct stat& status)>;

    // `${XDG_CACHE_HOME:-~/.cache}/torvel`.
    static std::string defaultParent();

    // A fresh folder "claudechat-XXXXXX" under `parent` (made, 0700, when missing); none when it
    // cannot be made.
    static std::optional<ClaudechatWorkingFolder> create(const std::string& parent);

    // Removes the "claudechat-" folders of this user under `parent`: only a read that is under way
    // has one, and none is at launch.
    static void removeLeftovers(const std::string& parent);

    ClaudechatWorkingFolder(ClaudechatWorkingFolder&& other) noexcept;
    ClaudechatWorkingFolder& operator=(ClaudechatWorkingFolder&&) = delete;
    ClaudechatWorkingFolder(const ClaudechatWorkingFolder&) = delete;
    ClaudechatWorkingFolder& operator=(const ClaudechatWorkingFolder&) = delete;
    ~ClaudechatWorkingFolder();

    const std::string& path() const { return folder; }
    std::string pathOf(std::string_view name) const { return folder + "/" + std::string(name); }

    // Copies the folder at `source` to `name` inside this one, keeping modification times: its
    // folders and the regular files `keep` takes. Links, FIFOs, sockets and devices are neither
    // followed nor copied; an entry that vanishes meanwhile is passed over. False when the source
    // is no folder or any copy fails.
    bool copyFolder(const std::string& source, std::string_view name, const FileFilter& keep) const;

private:
    explicit ClaudechatWorkingFolder(std::string folder) : folder(std::move(folder)) {}

    std::string folder;
};

} // namespace torvel
