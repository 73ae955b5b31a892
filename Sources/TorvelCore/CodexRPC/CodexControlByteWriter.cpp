/*
 * Loops a caller's send attempt until one message is gone or an attempt fails, and needs that
 * caller to limit the retries.
 */
#include "TorvelCore/CodexRPC/CodexControlByteWriter.h"

namespace torvel::CodexControlByteWriter {

CodexCLIWriteOutcome write(const Bytes& bytes, const Send& send) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t left = bytes.size() - sent;
        const CodexControlWriteStep step = send(bytes.data() + sent, left);
        if (step.kind == CodexControlWriteStep::Kind::sendAgain) continue;
        if (step.kind == CodexControlWriteStep::Kind::sent && step.count >= 1 &&
            static_cast<std::uint64_t>(step.count) <= left) {
            sent += static_cast<std::size_t>(step.count);
            continue;
        }
        // With 10 bytes, 4 sent and then a failure, the outcome is deliveryUncertain; a failure
        // before the first byte gives failedBeforeWrite.
        return sent == 0 ? CodexCLIWriteOutcome::failedBeforeWrite : CodexCLIWriteOutcome::deliveryUncertain;
    }
    return CodexCLIWriteOutcome::written;
}

} // namespace torvel::CodexControlByteWriter
