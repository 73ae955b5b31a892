/*
 * Forwards a quit request to the callback held by one process-wide instance, or logs an error
 * while that callback is empty.
 */
#include "Torvel/Panel/Island/PanelCommands.h"

#include "TorvelCore/Log/Log.h"

namespace torvel {

void PanelCommands::terminate() const {
    if (terminateApplication) {
        terminateApplication();
        return;
    }
    static const Log log("Panel");
    log.error("island: Quit chosen, but no application is there to end");
}

PanelCommands& PanelCommands::shared() {
    static PanelCommands commands;
    return commands;
}

} // namespace torvel
