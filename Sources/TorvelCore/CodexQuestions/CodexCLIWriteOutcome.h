#pragma once

namespace torvel {

// What became of one envelope written to the control socket.
enum class CodexCLIWriteOutcome {
    written,             // every byte went out
    failedBeforeWrite,   // not one byte left: no open connection, a refused envelope or answer
    deliveryUncertain,   // some bytes left, or the request or connection ended before the write did
};

} // namespace torvel
