/*
 * Builds the subscription request and sorts the lines that come back into the kinds the subscriber
 * acts on. Classifying reads one object and touches no subscriber state, so the same line gives
 * the same result whenever it arrives. Names differ by direction: the request uses dotted ones,
 * while events are told apart by the underscored type inside their data, except
 * pane.agent_status_changed, which is matched in its dotted form in the event field.
 */
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include "TorvelCore/Support/UUID.h"

namespace torvel {

namespace {

using JSONReading::nonEmptyText;

HerdrWitnessSubscriber::Classification classified(HerdrWitnessSubscriber::Classification::Kind kind) {
    HerdrWitnessSubscriber::Classification classification;
    classification.kind = kind;
    return classification;
}

} // namespace

const std::set<std::string>& HerdrWitnessSubscriber::churnEventTypes() {
    static const std::set<std::string> types{"pane_created", "pane_closed", "pane_agent_detected"};
    return types;
}

// The four subscriptions without a pane go in even when no pane is joined: panes p1 and p2 give
// six entries, an empty list gives four.
JSON HerdrWitnessSubscriber::subscribeRequest(const std::vector<std::string>& panes) {
    JSON subscriptions = JSON::array();
    for (const std::string& pane : panes) {
        subscriptions.push_back({{"type", "pane.agent_status_changed"}, {"pane_id", pane}});
    }
    for (const char* type : {"pane.created", "pane.closed", "pane.agent_detected", "tab.renamed"}) {
        subscriptions.push_back({{"type", type}});
    }
    return {{"id", UUID::random().uuidString()},
            {"method", "events.subscribe"},
            {"params", {{"subscriptions", std::move(subscriptions)}}}};
}

HerdrWitnessSubscriber::Classification HerdrWitnessSubscriber::classify(const JSON& object) {
    using Kind = Classification::Kind;
    // A result of another type falls through, and ends as unrecognised unless the object also
    // carries an event and data.
    if (const JSON* result = JSONReading::member(object, "result"); result && result->is_object()) {
        if (JSONReading::string(*result, "type") == "subscription_started") return classified(Kind::acknowledgement);
    }
    const std::optional<std::string> event = JSONReading::string(object, "event");
    const JSON* data = JSONReading::member(object, "data");
    if (!event || !data || !data->is_object()) return classified(Kind::unrecognised);
    if (*event == "pane.agent_status_changed") {
        const std::optional<std::string> pane = nonEmptyText(*data, "pane_id");
        const std::optional<std::string> status = JSONReading::string(*data, "agent_status");
        if (!pane || !status) return classified(Kind::unrecognised);
        Classification classification = classified(Kind::paneStatus);
        classification.paneID = *pane;
        classification.status = fromRaw<WitnessSample::PaneStatus>(*status).value_or(WitnessSample::PaneStatus::unknown);
        return classification;
    }
    const std::optional<std::string> type = nonEmptyText(*data, "type");
    if (!type) return classified(Kind::unrecognised);
    if (*type == "tab_renamed") {
        const std::optional<std::string> tab = nonEmptyText(*data, "tab_id");
        const std::optional<std::string> label = JSONReading::string(*data, "label");
        // An incomplete rename is passed over as otherGlobal, while an incomplete pane status
        // counts as unrecognised. An empty label is accepted, an empty tab_id is not.
        if (!tab || !label) return classified(Kind::otherGlobal);
        Classification classification = classified(Kind::tabRenamed);
        classification.tabID = *tab;
        classification.label = *label;
        return classification;
    }
    if (churnEventTypes().contains(*type)) return classified(Kind::churn);
    return classified(Kind::otherGlobal);
}

} // namespace torvel
