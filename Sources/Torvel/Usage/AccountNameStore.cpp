/*
 * Keeps a book of account e-mails that is read from disk on first need and written back when
 * recording or removing a name reports a change. The public calls that touch the book take the
 * lock first, then use loadedBook and write, which take no lock themselves and rely on the caller
 * holding it. The withheld keys live in memory only and filter session e-mails before they reach
 * the book.
 */
#include "Torvel/Usage/AccountNameStore.h"

#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace torvel {

AccountNameStore::AccountNameStore(std::optional<std::string> homeDir) : homeDir(std::move(homeDir)) {}

AccountNameStore& AccountNameStore::shared() {
    static AccountNameStore store;
    return store;
}

std::string AccountNameStore::filePath() const {
    return (homeDir ? *homeDir : TorvelHome::current().path) + "/.torvel/account-names.json";
}

std::map<std::string, std::string> AccountNameStore::remember(const std::vector<AccountUsageReader::DirSignals>& signals,
                                                              const std::map<std::string, std::string>& sessionEmails,
                                                              TimePoint now, const std::function<bool()>& enabled) {
    std::map<std::string, std::string> seen;
    for (const AccountUsageReader::DirSignals& folder : signals) {
        // A folder counts only when its identity was read and holds both an e-mail and an account
        // id. If two folders share an account id, the later one in the list wins.
        if (folder.provider != MeterProvider::claude || folder.identityState != AccountUsageReader::ReadState::present ||
            !folder.identity || folder.identity->email.empty() || folder.identity->accountUuid.empty()) {
            continue;
        }
        seen[folder.identity->accountUuid] = folder.identity->email;
    }

    const std::lock_guard guard(lock);
    // Asked under the lock, so the answer is fresh even if removeAll ran while this call waited.
    // An empty function counts as yes.
    if (enabled && !enabled()) return sessionEmails;
    for (const auto& [key, email] : sessionEmails) {
        // emplace leaves an identity file's entry alone: with A already seen as x, a session's y
        // for A is not recorded, yet y still replaces x in the returned map below.
        if (!withheld.contains(key)) seen.emplace(key, email);
    }
    AccountNameBook& names = loadedBook();
    if (names.record(seen, now)) write(names);
    std::map<std::string, std::string> emails = names.emails();
    for (const auto& [key, email] : sessionEmails) emails[key] = email;
    return emails;
}

void AccountNameStore::forget(const std::string& key) {
    const std::lock_guard guard(lock);
    withheld.insert(key);
    AccountNameBook& names = loadedBook();
    if (names.remove(key)) write(names);
}

void AccountNameStore::removeAll() {
    const std::lock_guard guard(lock);
    // An empty book in memory keeps the deleted file from being read back.
    book = AccountNameBook{};
    ::unlink(filePath().c_str());
}

void AccountNameStore::stopWithholding(const std::string& key) {
    const std::lock_guard guard(lock);
    withheld.erase(key);
}

bool AccountNameStore::isWithheld(const std::string& key) const {
    const std::lock_guard guard(lock);
    return withheld.contains(key);
}

AccountNameBook& AccountNameStore::loadedBook() {
    if (book) return *book;
    const std::optional<Bytes> bytes = FileContents::read(filePath());
    book = AccountNameBook::decode(bytes);
    if (bytes) {
        const std::optional<JSON> file = JSONReading::parse(asStringView(*bytes));
        keepFileAside = !file || !file->is_object() || JSONReading::integer(*file, "version") != 1;
    }
    return *book;
}

void AccountNameStore::write(const AccountNameBook& names) {
    const Bytes bytes = names.encoded();
    // A failed write leaves the old file; the names stay in memory and the next change tries again.
    if (bytes.empty()) return;
    const std::string path = filePath();
    if (keepFileAside) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count();
        // ENOENT passes because there is no file left to preserve. Any other failure skips the
        // write with the flag still set, so the old file survives and the next write tries the
        // rename again.
        if (::rename(path.c_str(), (path + ".unreadable-" + std::to_string(stamp)).c_str()) != 0 && errno != ENOENT) {
            return;
        }
        keepFileAside = false;
    }
    AtomicFile::write(path, asStringView(bytes), 0600);
}

} // namespace torvel
