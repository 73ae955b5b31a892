#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIWriteOutcome.h"
#include "TorvelCore/CodexRPC/CodexControlWriteStep.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Repeated non-blocking sends of one message, folded into one outcome: `written` when every byte
// went, `failedBeforeWrite` when none did, `deliveryUncertain` when some did. A send that claims
// more bytes than were left counts as a failure.
namespace torvel::CodexControlByteWriter {

// `send` gets the bytes still to go (their start and count) and reports one attempt.
using Send = std::function<CodexControlWriteStep(const std::uint8_t* bytes, std::size_t count)>;

CodexCLIWriteOutcome write(const Bytes& bytes, const Send& send);

} // namespace torvel::CodexControlByteWriter
