/*
 * Compares the raw name exactly, case included, with three fixed names; any other gives false.
 */
#include "TorvelCore/Cline/ClineHookEvents.h"

namespace torvel::ClineHookEvents {

bool endsRoundInterrupted(std::string_view rawEventName) {
    return rawEventName == "TaskCancel" || rawEventName == "agent_abort" || rawEventName == "session_shutdown";
}

} // namespace torvel::ClineHookEvents
