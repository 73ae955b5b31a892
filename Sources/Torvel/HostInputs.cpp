#include "HostInputs.h"

#include "SessionSnapshot.h"
#include "SettingsStore.h"
#include "TorvelHome.h"

namespace torvel::HostInputs {

void install() {
    TorvelHome::setCurrent(TorvelHome::system());
    // Read afresh on each call, from any thread, so a change in the settings is seen at once.
    SessionSnapshot::setCustomCLIConfigsProvider(
        [] { return SettingsStore::defaults()->dataForKey(SessionSnapshot::customCLIConfigsKey); });
}

} // namespace torvel::HostInputs
