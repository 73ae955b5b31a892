#pragma once

#include "TorvelCore/AccountUsage/Accounts/AccountNameBook.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Remembers the e-mail of every Claude account the app has seen, in "~/.torvel/account-names.json",
// which only it writes, so the usage panel can still name an account after its sessions ended or
// its folder moved to another login. One lock serialises every call and every read and write of
// the file; the usage refresh calls it from its background task, the picker and the settings from
// the main thread.
class AccountNameStore {
public:
    // None means the user's home folder.
    explicit AccountNameStore(std::optional<std::string> homeDir = std::nullopt);

    static AccountNameStore& shared();

    // Records what the identity files and the sessions show (identity files win, and are recorded
    // even for a withheld account), and gives every remembered e-mail with `sessionEmails` over
    // them. While `enabled` says no, nothing is read or written and `sessionEmails` comes back.
    std::map<std::string, std::string> remember(const std::vector<AccountUsageReader::DirSignals>& signals,
                                                const std::map<std::string, std::string>& sessionEmails,
                                                TimePoint now, const std::function<bool()>& enabled);
    // The user forgot the account: its name goes, and its sessions' e-mails are not recorded again
    // in this run until the account returns.
    void forget(const std::string& key);
    // The usage meters were switched off: the file goes; the withheld accounts stay withheld.
    void removeAll();
    // The account settling found a forgotten account back.
    void stopWithholding(const std::string& key);
    bool isWithheld(const std::string& key) const;

    std::string filePath() const;

private:
    AccountNameBook& loadedBook();
    void write(const AccountNameBook& book);

    const std::optional<std::string> homeDir;
    mutable std::mutex lock;
    std::optional<AccountNameBook> book;
    std::set<std::string> withheld;
    // The file on disk did not read as a book of this version: it is kept aside, not overwritten.
    bool keepFileAside = false;
};

} // namespace torvel
