/*
 * Hands a finished fold and its folder signals together to the usage state.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::landUsageFold(const AccountUsageReader::Fold& fold,
                             const std::vector<AccountUsageReader::DirSignals>& signals) {
    usage().landUsageFold(fold, signals);
}

} // namespace torvel
