#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountTagIdentity.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTagWords.h"
#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The account a card shows and the words of its tag.
namespace AccountTag {

// Only an account the session was seen under from its start (or one confirmed otherwise), in the
// store it runs from, with an address, and agreeing with herdr's hint when there is one.
std::optional<AccountTagIdentity> shownAccount(const std::optional<SessionAccountObservation>& first,
                                     const std::optional<SessionAccountObservation>& latest, bool signedOut,
                                     const std::optional<std::string>& herdrHint,
                                     const std::optional<std::string>& currentStore,
                                     const std::optional<std::string>& confirmedAccount);

// `latest` once the session's own weekly reading was placed on it, unless that week lies a whole
// number of weeks (within 60 s) before the first account's, which cannot tell the two apart.
std::optional<std::string> confirmedAccount(const std::string& latest,
                                            const std::optional<AccountUsageReader::SessionWeek>& week,
                                            std::optional<TimePoint> weekUnderFirst);

// The text herdr reports for a pane, when it reads as an e-mail address.
std::optional<std::string> herdrHint(const std::optional<std::string>& text);

// The domain shows only when another address among `among` has the same local part.
AccountTagWords words(const std::string& email, const std::vector<std::string>& among);
std::string localPart(const std::string& of);
// "mail.example.com" gives "mail.example", "example.com" gives "example".
std::optional<std::string> domainStem(const std::string& of);

} // namespace AccountTag

} // namespace torvel
