#pragma once

#include "TorvelCore/AccountUsage/Accounts/UsageSelection.h"
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The rules of the usage picker's menu: its rows and their words, the main-account choices, the
// summary and where the keyboard focus goes. The menu changes nothing itself; its callers do.
namespace UsagePickerMenu {

inline constexpr std::string_view clearFocus = "usage-clear";
inline constexpr std::string_view doneFocus = "usage-done";

std::string tickFocus(const std::string& id);
std::string forgetFocus(const std::string& id);

// A Claude meter's e-mail when it has one, else the readers' label.
std::string name(const AccountMeter& of, const PanelStrings& strings);

// The tick box that takes the focus once `id` is forgotten from the rows `in`: the next row's, else
// the previous row's; none when the id is absent or was the only row.
std::optional<std::string> focusAfterForgetting(const std::string& id, const std::vector<std::string>& in);

// Where the focus goes when the menu comes on screen and after "Deselect all": the first tick box,
// or `done` without rows.
std::string firstFocus(const std::vector<UsageCandidate>& candidates, std::string_view done = doneFocus);

// How many ids are selected, candidates or not: "No accounts selected." and its siblings.
std::string totalText(const UsageSelection& selection, const PanelStrings& strings);
// The selector's spoken name, ending in the total.
std::string selectorLabel(const UsageSelection& selection, const PanelStrings& strings);
// The note on selected ids without a candidate; none while every one has a candidate.
std::optional<std::string> missingText(const UsageSelection& selection, const std::vector<UsageCandidate>& candidates,
                                       const PanelStrings& strings);

struct Row {
    std::string id;
    MeterProvider provider = MeterProvider::claude;
    std::string name;
    std::optional<std::string> plan;
    std::optional<std::string> ageLine;
    std::optional<std::string> signInLine;
    std::optional<std::string> checksOffLine;
    // "Claude · " and the name for a Claude account; the name alone for Codex.
    std::string spokenName;
    bool forgettable = false;
    bool ticked = false;
    // The tick box's spoken label, with the present status lines after it.
    std::string accessibleLabel;

    bool operator==(const Row&) const = default;
};

Row row(const UsageCandidate& candidate, const UsageSelection& selection, TimePoint now, const PanelStrings& strings);
std::vector<Row> rows(const std::vector<UsageCandidate>& candidates, const UsageSelection& selection, TimePoint now,
                      const PanelStrings& strings);

// One choice of the main-account menu; the empty value stands for "First selected account".
struct MainOption {
    std::string label;
    std::string value;

    bool operator==(const MainOption&) const = default;
};

// "First selected account", then "—" for a main id that no candidate has, then one per candidate.
std::vector<MainOption> mainOptions(const std::vector<UsageCandidate>& candidates, const UsageSelection& selection,
                                    const PanelStrings& strings);
// The menu's current value: the main id, or the empty text without one.
std::string mainValue(const UsageSelection& selection);
// What choosing a value hands to `onSetMain`: the empty text is no main account.
std::optional<std::string> mainChoice(const std::string& value);

} // namespace UsagePickerMenu

} // namespace torvel
