/*
 * Answers the status driver's question about a session's completed probe folder from gitFacts().
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Store/GitFacts/GitFacts.h"

namespace torvel {

std::optional<std::string> AppStateStatusDriver::completedGitProbeCwd(const std::string& forSession) {
    return store().gitFacts().completedGitProbeCwdOf(forSession);
}

} // namespace torvel
