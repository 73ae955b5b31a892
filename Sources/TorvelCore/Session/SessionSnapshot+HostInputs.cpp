/*
 * Holds one process-wide provider of custom CLI configs, shared by the getter and the setter. It
 * starts with a provider that returns no bytes, and the holder is never freed, so late callers can
 * still use it.
 */
#include "TorvelCore/Session/HostInput.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

namespace {

HostInput<SessionSnapshot::CustomCLIConfigsProvider>& customCLIConfigsInput() {
    static auto* input = new HostInput<SessionSnapshot::CustomCLIConfigsProvider>(
        [] { return std::optional<Bytes>(); });
    return *input;
}

} // namespace

SessionSnapshot::CustomCLIConfigsProvider SessionSnapshot::customCLIConfigsProvider() {
    return customCLIConfigsInput().read();
}

void SessionSnapshot::setCustomCLIConfigsProvider(CustomCLIConfigsProvider provider) {
    customCLIConfigsInput().write(std::move(provider));
}

} // namespace torvel
