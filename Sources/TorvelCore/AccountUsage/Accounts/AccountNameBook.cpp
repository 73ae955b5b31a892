#include "TorvelCore/AccountUsage/Accounts/AccountNameBook.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <cmath>

namespace torvel {

namespace {

constexpr std::string_view accountsKey = "accounts";
constexpr std::string_view versionKey = "version";
constexpr std::string_view emailKey = "email";
constexpr std::string_view lastSeenAtKey = "lastSeenAt";
constexpr std::int64_t currentVersion = 1;

// Whole seconds are written as integers, a fraction as it is.
JSON secondsJSON(TimePoint time) {
    const double seconds = secondsSince1970(time);
    if (std::trunc(seconds) == seconds && std::fabs(seconds) < 9e15) return static_cast<std::int64_t>(seconds);
    return seconds;
}

} // namespace

std::map<std::string, std::string> AccountNameBook::emails() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, entry] : entries) out.emplace(key, entry.email);
    return out;
}

bool AccountNameBook::record(const std::map<std::string, std::string>& seen, TimePoint now) {
    bool changed = false;
    for (const auto& [key, email] : seen) {
        if (key.empty() || email.empty()) continue;
        const auto known = entries.find(key);
        if (known != entries.end() && known->second.email == email &&
            secondsBetween(known->second.lastSeenAt, now) < refreshGranularity) {
            continue;
        }
        entries[key] = Entry{email, now};
        changed = true;
    }
    changed |= std::erase_if(entries, [&](const auto& item) {
                   return secondsBetween(item.second.lastSeenAt, now) > retention;
               }) > 0;
    return changed;
}

bool AccountNameBook::remove(const std::string& key) { return entries.erase(key) > 0; }

Bytes AccountNameBook::encoded() const {
    JSON accounts = JSON::object();
    for (const auto& [key, entry] : entries) {
        accounts[key] = JSON{{emailKey, entry.email}, {lastSeenAtKey, secondsJSON(entry.lastSeenAt)}};
    }
    const std::optional<std::string> text = JSONWriting::write(JSON{{accountsKey, accounts}, {versionKey, currentVersion}});
    return text ? bytesOf(*text) : Bytes();
}

AccountNameBook AccountNameBook::decode(const std::optional<Bytes>& bytes) {
    if (!bytes) return {};
    const std::optional<JSON> json = JSONReading::parse(asStringView(*bytes));
    if (!json || !json->is_object()) return {};
    const std::optional<double> version = JSONReading::number(*json, versionKey);
    if (!version || std::trunc(*version) != static_cast<double>(currentVersion)) return {};
    const JSON* accounts = JSONReading::member(*json, accountsKey);
    if (!accounts || !accounts->is_object()) return {};
    AccountNameBook book;
    for (const auto& [key, value] : accounts->items()) {
        if (key.empty() || !value.is_object()) continue;
        const std::optional<std::string> email = JSONReading::string(value, emailKey);
        const std::optional<double> seconds = JSONReading::number(value, lastSeenAtKey);
        // A finite number beyond the clock's span is dropped too, never wrapped.
        const std::optional<TimePoint> lastSeenAt = seconds ? UsageNumbers::instantFromSeconds(*seconds) : std::nullopt;
        if (!email || email->empty() || !lastSeenAt) continue;
        book.entries.emplace(key, Entry{*email, *lastSeenAt});
    }
    return book;
}

} // namespace torvel
