#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/Support/Time.h"

#include <QVariantMap>

namespace torvel {

// One account's rows in the Usage settings as their views read them: {windows: the window values
// to draw, limitsAbsent: the note shown instead of any window (empty while there are windows),
// tokens: [{title, subtitle, value}] while tokens were counted, notes: the age, sign-in and
// checks-off notes that apply}. In the app's language.
namespace UsageAccountRowsValues {

QVariantMap make(const AccountMeter& meter, TimePoint now, const UsageTimeContext& context, bool usageShowsUsed,
                 bool bridgeOn);

} // namespace UsageAccountRowsValues

} // namespace torvel
