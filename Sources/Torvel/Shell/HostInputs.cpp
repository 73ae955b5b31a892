#include "Torvel/Shell/HostInputs.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel::HostInputs {

void install() {
    TorvelHome::setCurrent(TorvelHome::system());
    // Read afresh on each call, from any thread, so a change in the settings is seen at once.
    SessionSnapshot::setCustomCLIConfigsProvider(
        [] { return SettingsStore::defaults()->dataForKey(SessionSnapshot::customCLIConfigsKey); });
}

} // namespace torvel::HostInputs
