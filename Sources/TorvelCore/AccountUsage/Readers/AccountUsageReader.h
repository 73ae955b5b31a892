#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/Support/Time.h"

namespace torvel::AccountUsageReader {

// How close an account is to a limit, 0...1: the larger used share of its windows that have not
// reset yet, each clamped to 0...100 %; an absent or already reset window counts 0.
double pressure(const AccountMeter& meter, TimePoint now);

} // namespace torvel::AccountUsageReader
