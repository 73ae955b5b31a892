#include "TorvelCore/UsagePicker/StatusLineDisplayFile.h"

#include "TorvelCore/AccountUsage/Bridge/StatusLineUsageLine.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <cstdio>

namespace torvel::StatusLineDisplayFile {

namespace {

// Built by appending: GCC 12 misreads an in-place replace here as an overflowing move.
// The bytes the bridge will accept: the app's wording when its parser takes it, else the fallback.
Bytes displayBytes(const UserDefaults& defaults, const Texts& texts) {
    const StatusLineUsageLine::Display wanted{
        defaults.boolForKey(showsUsedKey) ? UsageDisplayValue::used : UsageDisplayValue::remaining, texts.five,
        texts.week, Text::replacingAll(texts.compactLeft, "%1$@", "%@")};
    const std::optional<StatusLineUsageLine::Display> accepted = StatusLineUsageLine::Display::parse(wanted.encoded());
    return (accepted ? *accepted : StatusLineUsageLine::Display::fallback()).encoded();
}

} // namespace

void sync(const UserDefaults& defaults, const Texts& texts, const std::optional<std::string>& homeDir) {
    const std::string home = homeDir ? *homeDir : TorvelHome::current().path;
    const std::string path = StatusLineUsageLine::displayFilePath(home);
    if (!defaults.boolForKey(UsageBridgeConsent::enabledKey)) {
        (void)std::remove(path.c_str());
        return;
    }
    const Bytes bytes = displayBytes(defaults, texts);
    if (FileContents::read(path) == bytes) return;
    // The bridge reads it as the same user; it holds only wording, so the usual file mode serves.
    (void)AtomicFile::write(path, asStringView(bytes), 0644);
}

} // namespace torvel::StatusLineDisplayFile
