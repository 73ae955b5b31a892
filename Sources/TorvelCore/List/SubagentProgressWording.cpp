/*
 * Turns progress counts into localised phrases and finds the ledger that those counts come from.
 * Callers pass a text lookup; quantity picks the key and fills in the number, and summary,
 * plateLabel and overflowHelp build on it. The word lines use keys of their own and share only the
 * stopped phrase among themselves. Joining a list is the one step with shared state: a map of ICU
 * formatters per language, guarded by one mutex.
 */
#include "TorvelCore/List/SubagentProgressWording.h"

#include "TorvelCore/Panel/PanelFormat.h"
#include "TorvelCore/Text/Text.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <mutex>

namespace torvel {

namespace {

// Reaching the limit empties the whole map: a 17th language clears the 16 stored ones and starts
// again at one.
constexpr std::size_t formatterLimit = 16;

// Allocated once and never destroyed, so a thread still running while the program exits can take
// the lock.
std::mutex& listLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// Read or change this only while holding listLock(). A null value marks a language whose formatter
// could not be made.
std::map<std::string, std::unique_ptr<icu::ListFormatter>>& lists() {
    static auto* formatters = new std::map<std::string, std::unique_ptr<icu::ListFormatter>>();
    return *formatters;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string stoppedLine(std::int64_t stopped, const ProgressKeyText& text) {
    // The singular text is used as it stands, without a number filled in.
    if (stopped == 1) return text("subrail_stopped_one");
    return PanelFormat::format(text("subrail_stopped_many"), {decimal(stopped)});
}

} // namespace

namespace SubagentProgressText {

// Zero takes the plural key: "running" with 0 looks up "sub_progress_running_many", with 1
// "sub_progress_running_one".
std::string quantity(std::string_view key, std::int64_t count, const ProgressKeyText& text) {
    const std::string full = "sub_progress_" + std::string(key) + (count == 1 ? "_one" : "_many");
    return PanelFormat::format(text(full), {decimal(count)});
}

std::string joined(const std::vector<std::string>& items, const std::string& language) {
    // Held until the return, formatting included, because another thread's clear() would destroy
    // the formatter in use here.
    const std::lock_guard<std::mutex> guard(listLock());
    auto& formatters = lists();
    auto found = formatters.find(language);
    if (found == formatters.end()) {
        if (formatters.size() >= formatterLimit) formatters.clear();
        UErrorCode status = U_ZERO_ERROR;
        // Both calls share one status, so a tag that fails to parse makes createInstance fail too.
        std::unique_ptr<icu::ListFormatter> made(
            icu::ListFormatter::createInstance(icu::Locale::forLanguageTag(language, status), status));
        if (U_FAILURE(status)) made.reset();
        // A failure is stored as null as well, so the language is not tried again until the map is
        // cleared.
        found = formatters.emplace(language, std::move(made)).first;
    }
    if (found->second) {
        std::vector<icu::UnicodeString> pieces;
        pieces.reserve(items.size());
        for (const std::string& item : items) pieces.push_back(icu::UnicodeString::fromUTF8(item));
        icu::UnicodeString result;
        UErrorCode status = U_ZERO_ERROR;
        found->second->format(pieces.data(), static_cast<int32_t>(pieces.size()), result, status);
        if (U_SUCCESS(status)) {
            std::string text;
            result.toUTF8String(text);
            return text;
        }
    }
    // Reached when there is no formatter or formatting failed; the list is then joined with plain
    // commas.
    return Text::join(items, ", ");
}

// Languages stored with a null formatter count too.
std::size_t listFormatterCount() {
    const std::lock_guard<std::mutex> guard(listLock());
    return lists().size();
}

// The sentences come in a fixed order: total with its breakdown, scope, unit, background. The
// first three appear only when the total is at least 1, so background work alone gives a single
// sentence.
std::string summary(const ProgressCounts& counts, ProgressScope scope, std::int64_t backgroundCount,
                    const std::string& language, const ProgressKeyText& text) {
    std::vector<std::string> sentences;
    const std::int64_t total = counts.total();
    if (total >= 1) {
        std::vector<std::string> parts;
        const std::pair<std::string_view, std::int64_t> pairs[] = {
            {"completed", counts.completed}, {"running", counts.running}, {"stopped", counts.stopped}, {"unknown", counts.unknown}};
        for (const auto& [name, count] : pairs) {
            // Outcomes with a zero count are left out of the breakdown: 2 completed and 1 running
            // list just those two phrases.
            if (count > 0) parts.push_back(quantity(name, count, text));
        }
        sentences.push_back(
            PanelFormat::format(text("sub_progress_summary"), {quantity("total", total, text), joined(parts, language)}));
        sentences.push_back(text(scope == ProgressScope::conversation ? "sub_progress_scope_conversation"
                                                                      : "sub_progress_scope_assignment"));
        sentences.push_back(text("sub_progress_unit"));
    }
    if (backgroundCount > 0) sentences.push_back(quantity("background", backgroundCount, text));
    return Text::join(sentences, " ");
}

// A zero is not dropped here: with nothing stopped this still gives the plural phrase with 0.
std::string plateLabel(const ProgressCounts& counts, const ProgressKeyText& text) {
    return quantity("stopped_only", counts.stopped, text);
}

std::string childHelp(const std::optional<std::string>& typeLabel, ProgressOutcome outcome, const ProgressKeyText& text) {
    const std::string state = text("sub_progress_state_" + std::string(rawValue(outcome)));
    // An empty type label counts as none, so the text never starts with a bare separator.
    if (typeLabel && !typeLabel->empty()) return *typeLabel + " \u00B7 " + state;
    return state;
}

std::string overflowHelp(std::optional<ProgressOutcome> outcome, std::int64_t count, bool plate,
                         const ProgressCounts& counts, const ProgressKeyText& text) {
    // The plate overrides both outcome and count. Below, any outcome other than stopped or unknown
    // falls through to the general phrase.
    if (plate) return plateLabel(counts, text);
    if (outcome == ProgressOutcome::stopped) return quantity("stopped_extra", count, text);
    if (outcome == ProgressOutcome::unknown) return quantity("unknown_extra", count, text);
    return quantity("extra", count, text);
}

} // namespace SubagentProgressText

namespace SubagentProgressSource {

SubagentProgress progress(const SessionSnapshot& snapshot) {
    if (snapshot.subagentProgressPresentation) return *snapshot.subagentProgressPresentation;
    if (snapshot.subagentProgress) return *snapshot.subagentProgress;
    // The whole snapshot is copied only when there are older records to migrate.
    if (!snapshot.subagents.empty() || !snapshot.reapedSubagentDeaths.empty()) {
        SessionSnapshot copy = snapshot;
        copy.migrateObservedSubagentProgress();
        if (copy.subagentProgress) return *copy.subagentProgress;
    }
    return SubagentProgress(ProgressScope::conversation, "conversation");
}

} // namespace SubagentProgressSource

namespace SubagentProgressWords {

// Off the plate the head and the background line are independent, so either can be the only one.
// With total 5, completed 2 and stopped 1, the head is filled with 5 and 2 and the singular
// stopped text follows the dot.
std::vector<std::string> lines(const ProgressCounts& counts, std::int64_t backgroundCount, bool plate,
                               const ProgressKeyText& text) {
    std::vector<std::string> result;
    if (plate) {
        if (counts.stopped >= 1) result.push_back(stoppedLine(counts.stopped, text));
        return result;
    }
    const std::int64_t total = counts.total();
    if (total >= 1) {
        std::string head = total == 1 ? PanelFormat::format(text("subrail_one"), {decimal(counts.completed)})
                                      : PanelFormat::format(text("subrail_many"), {decimal(total), decimal(counts.completed)});
        if (counts.stopped >= 1) head += " \u00B7 " + stoppedLine(counts.stopped, text);
        result.push_back(std::move(head));
    }
    if (backgroundCount >= 1) {
        result.push_back(backgroundCount == 1 ? text("background_tasks_one")
                                              : PanelFormat::format(text("background_tasks_many"), {decimal(backgroundCount)}));
    }
    return result;
}

} // namespace SubagentProgressWords

} // namespace torvel
