#pragma once

#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <vector>

namespace torvel {

struct PersistedSession;
class RestoreHost;
struct SessionSnapshot;

// The restore at start: the saved cards that should return come back once per launch.
class Restore {
public:
    explicit Restore(RestoreHost& host) : host(host) {}

    // A saved card idle longer than this comes back only when something else keeps it.
    static constexpr double restoreIdleCutoffSeconds = 1800;
    // Brings back the saved cards that should return, then saves the whole map over the file.
    // Once per launch, from discovery start, on the main thread.
    void restoreSessions(const std::vector<PersistedSession>& persisted);
    static bool shouldRestore(const PersistedSession& record, TimePoint idleCutoff);
    static void applyPersistedParked(const PersistedSession& record, SessionSnapshot& to);
    static void applyPersistedArchivedAppTitle(const PersistedSession& record, SessionSnapshot& to);
    static void applyPersistedAccount(const PersistedSession& record, SessionSnapshot& to);
    // A Codex card with no terminal witness of its own may take one from its process's ancestors.
    static bool canTakeInheritedEnvironment(const SessionSnapshot& session);
    bool stampCodexAppBundleFromOwningProcess(SessionSnapshot& on) const;
    bool stampInheritedEnvironmentFromAncestors(SessionSnapshot& on) const;
    // Merges each restored Codex desktop-app card into the restored card of its thread.
    void reconcileRestoredCodexAppCards();
    // Codex cards restored on trial, with when; the liveness work settles them.
    std::map<std::string, TimePoint> codexTentativeRestores;

private:
    RestoreHost& host;
};

} // namespace torvel
