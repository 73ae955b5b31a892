#pragma once

#include "TorvelCore/AccountUsage/Readers/EnvironmentAccounts.h"
#include "TorvelCore/UsagePicker/UsageSection.h"

#include <string>

// The settings' list of environments on this computer and the account logged in at each.
namespace torvel::UsageEnvironmentsSection {

// What a line shows beside its name: the account and plan, a Codex home's plan and twin, or its
// state; "—" when there is nothing to say.
std::string value(const EnvironmentAccounts::Line& line, const UsageSection::Localized& localized);

} // namespace torvel::UsageEnvironmentsSection
