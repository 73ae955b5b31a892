/*
 * Turns the candidates and the current selection into the text, flags and focus ids the menu shows
 * and speaks. Building the rows goes through the candidates in order and joins each one's meter
 * with the selection, and the main-account options name accounts through the same function, so
 * both lists agree on names. The current moment comes in as a parameter, so all rows of one call
 * measure their age against the same time. Nothing is kept between calls.
 */
#include "TorvelCore/UsagePicker/UsagePickerMenu.h"

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <algorithm>
#include <chrono>

namespace torvel::UsagePickerMenu {

namespace {

// A reading younger than this shows no age in the menu.
constexpr std::chrono::seconds ageShownAfter{600};

// A meter never read says so, a recent one says nothing and an older one gives its age. The limit
// itself still counts as recent: at exactly 600 seconds there is no line, at 601 there is. A
// reading stamped later than `now` gives a negative difference and so no line either.
std::optional<std::string> ageLine(const AccountMeter& meter, TimePoint now, const PanelStrings& strings) {
    if (!meter.fetchedAt) return strings.usage(UsageCopyKey::um_no_reading, {});
    if (now - *meter.fetchedAt <= ageShownAfter) return std::nullopt;
    return strings.usage(UsageCopyKey::um_age, {AccountUsageParser::ageString(*meter.fetchedAt, now, strings)});
}

bool hasCandidate(const std::vector<UsageCandidate>& candidates, const std::string& id) {
    return std::any_of(candidates.begin(), candidates.end(), [&](const UsageCandidate& c) { return c.id == id; });
}

} // namespace

std::string tickFocus(const std::string& id) { return "usage-tick-" + id; }
std::string forgetFocus(const std::string& id) { return "usage-forget-" + id; }

std::string name(const AccountMeter& of, const PanelStrings& strings) {
    if (of.provider == MeterProvider::claude && of.email) return *of.email;
    return AccountUsageReader::label(of, strings);
}

// `in` must be the list from before the removal, since the neighbour is found from the place the
// id still holds in it. With rows a, b and c, forgetting b gives "usage-tick-c", and forgetting c,
// which has no next row, gives "usage-tick-b".
std::optional<std::string> focusAfterForgetting(const std::string& id, const std::vector<std::string>& in) {
    const auto found = std::find(in.begin(), in.end(), id);
    if (found == in.end()) return std::nullopt;
    if (std::next(found) != in.end()) return tickFocus(*std::next(found));
    if (found != in.begin()) return tickFocus(*std::prev(found));
    return std::nullopt;
}

std::string firstFocus(const std::vector<UsageCandidate>& candidates, std::string_view done) {
    return candidates.empty() ? std::string(done) : tickFocus(candidates.front().id);
}

std::string totalText(const UsageSelection& selection, const PanelStrings& strings) {
    const std::size_t count = selection.orderedIDs.size();
    if (count == 0) return strings.usage(UsageCopyKey::um_total_zero, {});
    if (count == 1) return strings.usage(UsageCopyKey::um_total_one, {});
    return strings.usage(UsageCopyKey::um_total_many, {std::to_string(count)});
}

// The total is already a finished sentence in the user's language when it goes into the heading as
// its one argument.
std::string selectorLabel(const UsageSelection& selection, const PanelStrings& strings) {
    return strings.usage(UsageCopyKey::um_head_ax, {totalText(selection, strings)});
}

std::optional<std::string> missingText(const UsageSelection& selection, const std::vector<UsageCandidate>& candidates,
                                       const PanelStrings& strings) {
    const std::size_t missing = selection.retainedCount(candidates);
    if (missing == 0) return std::nullopt;
    if (missing == 1) return strings.usage(UsageCopyKey::um_missing_one, {});
    return strings.usage(UsageCopyKey::um_missing_many, {std::to_string(missing)});
}

Row row(const UsageCandidate& candidate, const UsageSelection& selection, TimePoint now, const PanelStrings& strings) {
    const AccountMeter& meter = candidate.meter;
    Row result;
    result.id = candidate.id;
    result.provider = meter.provider;
    result.name = name(meter, strings);
    // An empty tier label counts as no plan, which also picks the spoken label without a plan
    // further down.
    if (meter.tierLabel && !meter.tierLabel->empty()) result.plan = meter.tierLabel;
    result.ageLine = ageLine(meter, now, strings);
    result.signInLine = AccountMeterDisplay::signIn(meter, strings);
    result.checksOffLine = AccountMeterDisplay::checksOff(meter, now, strings);
    result.spokenName = meter.provider == MeterProvider::claude ? "Claude · " + result.name : result.name;
    // Three conditions must hold together: the account is signed in nowhere, it is a Claude
    // account, and it has a reading. A Codex row is therefore never forgettable.
    result.forgettable = meter.signedInNowhere && meter.provider == MeterProvider::claude && meter.hasReading();
    result.ticked = std::find(selection.orderedIDs.begin(), selection.orderedIDs.end(), candidate.id) !=
                    selection.orderedIDs.end();
    result.accessibleLabel = result.plan
                                 ? strings.usage(UsageCopyKey::um_account_plan_ax, {result.spokenName, *result.plan})
                                 : strings.usage(UsageCopyKey::um_account_ax, {result.spokenName});
    // Must run after the three lines are set. Each present line is added after one space, in the
    // order age, sign-in, checks off; with only a sign-in line, the label is followed by that line
    // alone. The loop goes over pointers so that the optionals are not copied.
    for (const std::optional<std::string>* line : {&result.ageLine, &result.signInLine, &result.checksOffLine}) {
        if (*line) result.accessibleLabel += " " + **line;
    }
    return result;
}

std::vector<Row> rows(const std::vector<UsageCandidate>& candidates, const UsageSelection& selection, TimePoint now,
                      const PanelStrings& strings) {
    std::vector<Row> result;
    result.reserve(candidates.size());
    for (const UsageCandidate& candidate : candidates) result.push_back(row(candidate, selection, now, strings));
    return result;
}

std::vector<MainOption> mainOptions(const std::vector<UsageCandidate>& candidates, const UsageSelection& selection,
                                    const PanelStrings& strings) {
    std::vector<MainOption> options{{strings.usage(UsageCopyKey::um_main_first, {}), ""}};
    // A main account that has dropped out of the candidates still gets an option, because
    // `mainValue` goes on returning its id and the menu needs an entry with that value to show as
    // current. With main id x and candidates a and b, the values are "", x, a, b.
    if (selection.mainID && !hasCandidate(candidates, *selection.mainID)) {
        options.push_back({"\u2014", *selection.mainID});
    }
    for (const UsageCandidate& candidate : candidates) options.push_back({name(candidate.meter, strings), candidate.id});
    return options;
}

std::string mainValue(const UsageSelection& selection) { return selection.mainID.value_or(""); }

// The inverse of `mainValue`: no main account becomes the empty text there and comes back as none
// here. The text is not checked against the candidates.
std::optional<std::string> mainChoice(const std::string& value) {
    if (value.empty()) return std::nullopt;
    return value;
}

} // namespace torvel::UsagePickerMenu
