/*
 * Builds an integration whose refresh does nothing, as calling an unset std::function would throw.
 */
#include "Torvel/Claude/ClaudeCodeIntegration.h"

namespace torvel {

ClaudeCodeIntegration ClaudeCodeIntegration::standIn() {
    ClaudeCodeIntegration integration;
    integration.refreshProgressPresentation = [] {};
    return integration;
}

} // namespace torvel
