#pragma once

#include "TorvelCore/Support/JSON.h"

namespace torvel {

// A hook payload from a Codex run on this machine ("_source" exactly "codex", no non-blank
// "_remote_host_id"): proof that Codex runs the app's hooks here.
bool isLocalCodexHookTraffic(const JSON& payload);

} // namespace torvel
