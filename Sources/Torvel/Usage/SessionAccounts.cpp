/*
 * Builds maps from session id to account id. Both public functions share one template and differ
 * only in the snapshot member they point it at. A session without that observation gets no entry.
 */
#include "Torvel/Usage/SessionAccounts.h"

namespace torvel {

namespace {

template <typename Observation>
std::map<std::string, std::string> accountMap(const std::map<std::string, SessionSnapshot>& sessions,
                                              Observation observation) {
    std::map<std::string, std::string> accounts;
    for (const auto& [id, session] : sessions) {
        if (const std::optional<SessionAccountObservation>& seen = session.*observation) {
            // Sessions come in ascending id order, so the end is the right hint and each insertion
            // takes amortised constant time.
            accounts.emplace_hint(accounts.end(), id, seen->accountUuid);
        }
    }
    return accounts;
}

} // namespace

std::map<std::string, std::string> sessionAccountMap(const std::map<std::string, SessionSnapshot>& sessions) {
    return accountMap(sessions, &SessionSnapshot::accountFirst);
}

std::map<std::string, std::string> sessionAccountLatestMap(const std::map<std::string, SessionSnapshot>& sessions) {
    return accountMap(sessions, &SessionSnapshot::accountLatest);
}

} // namespace torvel
