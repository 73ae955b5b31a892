/*
 * Binds the probe to the running system.
 */
#include "TorvelCore/Intents/IntentProcessProbe.h"

#include "TorvelCore/Process/ProcessReader.h"

#include <cerrno>
#include <csignal>

namespace torvel {

IntentProcessProbe IntentProcessProbe::system() {
    // Static, so the lambda can use it without a capture and it outlives every probe returned.
    static const ProcessReader reader;
    return {[](std::int32_t pid) { return reader.status(pid); },
            [](std::int32_t pid) { return ::kill(pid, 0) == 0 ? 0 : errno; }};
}

} // namespace torvel
