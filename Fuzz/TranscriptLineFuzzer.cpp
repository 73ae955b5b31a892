// Feeds arbitrary bytes to the transcript line scan and to the code-mode script lexer. The first
// bytes pick how the block is cut, so a line can arrive whole or in pieces: folding it in pieces
// must end with the same trailing fragment as scanning it at once. Any crash or sanitizer report
// is a finding.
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
        const JSONLTailer::FoldResult fold = JSONLTailer::foldAppended(bytes.substr(at, piece), fragment, turn);
        require(fold.bytesScanned >= fold.bytesCopied - fragment.size());
    }
    require(fragment == whole.trailingFragment);
    return 0;
}
