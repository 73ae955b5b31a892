#include "Torvel/Store/AppState.h"

#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"

namespace torvel {

// The words of the account the card shows; none when it shows none.
std::optional<AccountTagWords> AppStateAccountTags::accountTagWords(const std::string& forSession) const {
    const auto found = store().sessionStore.find(forSession);
    if (found == store().sessionStore.end()) return std::nullopt;
    const SessionSnapshot& session = found->second;
    // No herdr hint and no weekly confirmation yet: a card shows an account only when it ran under
    // it from its start.
    const std::optional<AccountTagIdentity> shown = AccountTag::shownAccount(
        session.accountFirst, session.accountLatest, session.accountSignedOut, std::nullopt, session.claudeStore,
        std::nullopt);
    if (!shown) return std::nullopt;
    std::vector<std::string> among;
    for (const auto& [id, other] : store().sessionStore) {
        for (const auto* seen : {&other.accountFirst, &other.accountLatest}) {
            if (*seen && (*seen)->email) among.push_back(*(*seen)->email);
        }
    }
    return AccountTag::words(shown->email, among);
}

} // namespace torvel
