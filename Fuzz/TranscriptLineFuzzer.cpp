// Feeds arbitrary bytes to the transcript line scan and to the code-mode script lexer. The first
// bytes pick how the block is cut, so a line can arrive whole or in pieces: folding it in pieces
// must end with the same trailing fragment as scanning it at once, and each fold counts the bytes
// it copied and scanned itself. Any crash or sanitizer report is a finding.
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace torvel;

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    (void)JSONLTailer::quickTypeProbe(bytes, true);
    (void)JSONLTailer::codexPermissionKindsFromCodeModeSource(bytes);
    (void)JSONLTailer::sanitizedCodexText(bytes, 120);
    const JSONLTailer::ScanResult whole = JSONLTailer::scanLines(bytes, std::nullopt, {});

    Bytes fragment;
    std::optional<std::string> turn;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view appended = bytes.substr(at, piece);
        const std::size_t carried = fragment.size();
        const JSONLTailer::FoldResult fold = JSONLTailer::foldAppended(appended, fragment, turn);
        // A piece without a newline costs its own bytes alone; one with a newline copies the new
        // fragment and scans the carried bytes with its own, once.
        if (appended.find('\n') == std::string_view::npos) {
            require(fold.bytesCopied == appended.size() && fold.bytesScanned == appended.size());
            require(fragment.size() == carried + appended.size());
        } else {
            require(fold.bytesCopied == appended.size() + fragment.size());
            require(fold.bytesScanned == appended.size() + carried + appended.size());
        }
    }
    require(fragment == whole.trailingFragment);
    return 0;
}
