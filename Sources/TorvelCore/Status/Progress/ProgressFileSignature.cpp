/*
 * Builds a file's identity and size from one statx call. read() asks the kernel and hands the
 * answer to fromStatus(), which checks the result mask before using each optional part. Missing
 * inode or size ends the attempt, while a missing birth or modification time does not.
 */
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"

#include "TorvelCore/Support/DecimalText.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace torvel {

namespace {

double secondsOf(const struct statx_timestamp& stamp) {
    return static_cast<double>(stamp.tv_sec) + static_cast<double>(stamp.tv_nsec) / 1e9;
}

} // namespace

std::optional<ProgressFileSignature> ProgressFileSignature::read(const std::string& path) {
    // Zeroed first, so a failed or partial answer leaves no indeterminate fields.
    struct statx status {};
    // This mask is a request; stx_mask in the answer says which fields were really filled.
    constexpr unsigned int wanted = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, wanted, &status) != 0) return std::nullopt;
    return fromStatus(status);
}

std::optional<ProgressFileSignature> ProgressFileSignature::fromStatus(const struct statx& status) {
    if ((status.stx_mask & STATX_INO) == 0 || (status.stx_mask & STATX_SIZE) == 0) return std::nullopt;
    // statx reports the device as separate major and minor numbers; they are joined into one
    // number for the epoch.
    const unsigned long long device = makedev(status.stx_dev_major, status.stx_dev_minor);
    const double birth = (status.stx_mask & STATX_BTIME) != 0 ? secondsOf(status.stx_btime) : 0.0;

    ProgressFileSignature signature;
    signature.epoch = "file:" + std::to_string(device) + ":" + std::to_string(status.stx_ino) + ":" +
                      DecimalText::shortestPositional(birth);
    signature.size = status.stx_size;
    // Without this bit the time stays unset instead of reading as 1970.
    if ((status.stx_mask & STATX_MTIME) != 0) {
        signature.modified = saturatingTimePoint(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec);
    }
    return signature;
}

} // namespace torvel
