/*
 * Checks the attribute names and labels of requests against fixed lists, then forwards them to the
 * virtual calls that a subclass supplies. A refused read or count gives the same empty answer as a
 * failed one, so callers cannot tell the two apart.
 */
#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"

#include "TorvelCore/ClaudeWindow/ClaudeStopMatcher.h"
#include "TorvelCore/ClaudeWindow/ClaudeWindowAXContract.h"

#include <algorithm>

namespace torvel {

std::optional<ClaudeAXValue> ClaudeWindowAccessibility::copyValue(std::string_view attribute,
                                                                  const ClaudeAXElement& from, float timeout) {
    if (!ClaudeWindowAXContract::allowsRead(attribute)) return std::nullopt;
    return readAttribute(attribute, from, timeout);
}

std::optional<std::vector<ClaudeAXValue>> ClaudeWindowAccessibility::copyValues(
    const std::vector<std::string>& attributes, const ClaudeAXElement& from) {
    // A single name outside the list refuses the whole batch, and nothing is read.
    if (!std::ranges::all_of(attributes, [](const std::string& name) { return ClaudeWindowAXContract::allowsRead(name); })) {
        return std::nullopt;
    }
    std::optional<std::vector<ClaudeAXValue>> values = readAttributes(attributes, from);
    // Values belong to names by position, so an answer of another length could not be matched up.
    if (!values || values->size() != attributes.size()) return std::nullopt;
    return values;
}

int ClaudeWindowAccessibility::setValue(bool value, std::string_view attribute, const ClaudeAXElement& on,
                                        float timeout) {
    if (!ClaudeWindowAXContract::allowsWrite(attribute)) return ClaudeAXError::illegalArgument;
    return writeAttribute(value, attribute, on, timeout);
}

std::optional<std::vector<ClaudeAXElement>> ClaudeWindowAccessibility::searchButtonsBackward(
    const ClaudeAXElement& in, const ClaudeAXElement& from, int limit) {
    // There is no attribute or label to check here, so the request goes straight through.
    return findButtonsBackward(in, from, limit);
}

std::optional<std::int64_t> ClaudeWindowAccessibility::countButtons(const ClaudeAXElement& in, std::string_view label) {
    if (!ClaudeStopMatcher::isLabel(label)) return std::nullopt;
    return countButtonsNamed(in, label);
}

} // namespace torvel
