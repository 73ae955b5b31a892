#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The one-write-at-a-time rule of hook writes started from the settings, and the last failure of
// each agent source. The app's `AgentHookMutation` holds one and announces its changes.
class AgentHookMutationGate {
public:
    bool isBusy() const { return busy; }
    // The source being written; none while idle and during a bulk write.
    const std::optional<std::string>& writingSource() const { return source; }
    const std::map<std::string, std::string>& failures() const { return failureKeys; }

    // Claims the gate for a write about `source` (none for a bulk write); false while it is held.
    // A claim for a source hides that source's old failure at once.
    bool begin(const std::optional<std::string>& source);
    // Every writer calls it once after a successful claim, failed writes included.
    void release();
    // The localisation key of the message shown under the source's row.
    void recordFailure(const std::string& source, std::string key);
    std::optional<std::string> failure(const std::string& source) const;
    // The sources with a recorded failure whose hooks are switched on now.
    std::vector<std::string> failingRowsWithHooksOn(const InstallerHost& host) const;
    void clearFailures(const std::vector<std::string>& sources);

private:
    bool busy = false;
    std::optional<std::string> source;
    std::map<std::string, std::string> failureKeys;
};

} // namespace torvel
