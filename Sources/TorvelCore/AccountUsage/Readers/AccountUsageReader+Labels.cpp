/*
 * Gives account meters their display names and their order. `label` chooses the name and turns to
 * `formerName` for Claude accounts that are no longer signed in anywhere. That name depends on the
 * rank set by `rankFormerNames`, and `inFoldOrder` sorts by label, so ranking has to come first.
 * `formerFolder` picks the folder that such a name refers to.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::AccountUsageReader {

std::string label(const AccountMeter& of, const PanelStrings& strings) {
    if (of.provider == MeterProvider::codex) {
        std::vector<std::string> folders = of.environmentDirs;
        // A key that is a path can stand in for missing folders; any other key leaves the list
        // empty and the label is plain "Codex".
        if (folders.empty() && of.accountKey.starts_with('/')) folders.push_back(of.accountKey);
        const std::vector<std::string> inOrder = EnvironmentName::ordered(folders);
        return inOrder.empty() ? "Codex" : EnvironmentName::name(inOrder.front());
    }
    // If there is no "@", `find` gives npos and the whole text is shown.
    if (of.email) return of.email->substr(0, of.email->find('@'));
    if (std::optional<std::string> former = formerName(of, strings)) return *former;
    // A uuid shows as its first eight characters; anything shorter is read as a folder.
    if (of.accountKey.starts_with('/') || Text::graphemeCount(of.accountKey) < 8) {
        return EnvironmentName::name(of.accountKey);
    }
    return Text::graphemePrefix(of.accountKey, 8);
}

std::optional<std::string> formerName(const AccountMeter& of, const PanelStrings& strings) {
    if (of.provider != MeterProvider::claude || !of.signedInNowhere || of.email || !of.formerFolder) return std::nullopt;
    const std::string rank = std::to_string(of.formerRank);
    if (of.formerFolderIsSole) {
        // Rank 1, or a rank below it, gets the plain name; rank 2 gets the numbered one with "2".
        return of.formerRank < 2 ? strings.usage(UsageCopyKey::um_previous_account, {})
                                 : strings.usage(UsageCopyKey::um_previous_account_nth, {rank});
    }
    const std::string folder = EnvironmentName::name(*of.formerFolder);
    return of.formerRank > 1 ? strings.usage(UsageCopyKey::um_former_environment_nth, {folder, rank})
                             : strings.usage(UsageCopyKey::um_former_environment, {folder});
}

// Picks among the folders in `among`: those read exactly at `shownAt`, else those of the newest
// reading. Null if no reading comes from such a folder.
std::optional<std::string> formerFolder(const std::vector<UsageReading>& of, std::optional<TimePoint> shownAt,
                                        const std::set<std::string>& among) {
    std::vector<const UsageReading*> kept;
    for (const UsageReading& reading : of) {
        if (among.contains(reading.dir)) kept.push_back(&reading);
    }
    if (kept.empty()) return std::nullopt;
    std::vector<std::string> folders;
    if (shownAt) {
        for (const UsageReading* reading : kept) {
            if (reading->fetchedAt == *shownAt) folders.push_back(reading->dir);
        }
    }
    if (folders.empty()) {
        const TimePoint latest = (*std::max_element(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
                                     return a->fetchedAt < b->fetchedAt;
                                 }))->fetchedAt;
        for (const UsageReading* reading : kept) {
            if (reading->fetchedAt == latest) folders.push_back(reading->dir);
        }
    }
    // At least one folder is present here, because the newest reading matches its own time.
    // Ordering them settles a shared time the same way on each call.
    return EnvironmentName::ordered(folders).front();
}

std::vector<AccountMeter> rankFormerNames(std::vector<AccountMeter> meters) {
    std::map<std::string, std::vector<AccountMeter*>> groups;
    for (AccountMeter& meter : meters) {
        if (meter.provider == MeterProvider::claude && !meter.email && meter.formerFolder) {
            // Pointers into `meters` stay valid because the vector is not resized; the sort below
            // rearranges the pointers and leaves the meters in place.
            groups[*meter.formerFolder].push_back(&meter);
        }
    }
    for (auto& [folder, group] : groups) {
        std::sort(group.begin(), group.end(), [](const AccountMeter* a, const AccountMeter* b) {
            if (a->fetchedAt != b->fetchedAt) {
                // A meter without a fetch time goes after those that have one. Two without a time
                // count as equal here and are ordered by account key.
                if (!a->fetchedAt || !b->fetchedAt) return a->fetchedAt.has_value();
                return *a->fetchedAt > *b->fetchedAt;
            }
            return a->accountKey < b->accountKey;
        });
        std::int64_t rank = 1;
        // Times 50, 30 and none get ranks 1, 2 and 3, counted separately for each folder.
        for (AccountMeter* meter : group) meter->formerRank = rank++;
    }
    return meters;
}

std::vector<AccountMeter> inFoldOrder(std::vector<AccountMeter> meters) {
    const EnglishPanelStrings english;
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(meters.size());
    // Labels are computed once, before any meter is moved from, and the index leads back to the
    // meter.
    for (std::size_t index = 0; index < meters.size(); ++index) keys.emplace_back(label(meters[index], english), index);
    // Byte order of UTF-8 is code-point order, case-sensitive, whatever the user's language.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AccountMeter> result;
    result.reserve(meters.size());
    // Each index occurs once, so no meter is moved twice; equal labels keep the order they came
    // in.
    for (const auto& [key, index] : keys) result.push_back(std::move(meters[index]));
    return result;
}

} // namespace torvel::AccountUsageReader
