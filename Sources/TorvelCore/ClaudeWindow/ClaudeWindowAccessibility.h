#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeAXElement.h"
#include "TorvelCore/ClaudeWindow/ClaudeAXValue.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The one door through which the app asks the Claude app's accessibility tree anything. The
// public calls hold the contract (ClaudeWindowAXContract): a request outside it, or a label other
// than the Stop button's, is answered with nothing before any call is made. Holds no state; used
// from the window probe's queue, and for the process lookup from the main thread.
class ClaudeWindowAccessibility {
public:
    // Seconds a call may wait for the Claude app; a stalled app costs at most this per call.
    static constexpr float defaultTimeout = 0.25f;

    virtual ~ClaudeWindowAccessibility() = default;

    // The running Claude app, with its start time; none when it does not run.
    virtual std::optional<ProcessIdentity> claudeProcessIdentifier() const = 0;
    // VoiceOver or Switch Control is on, which need the tree.
    virtual bool assistiveTechnologyOn() const = 0;
    // The application element of the process.
    virtual std::optional<ClaudeAXElement> applicationElement(std::int32_t pid) = 0;
    virtual bool sameElement(const ClaudeAXElement& a, const ClaudeAXElement& b) const = 0;

    // One attribute, with the element's timeout set for the call and back to the default after.
    std::optional<ClaudeAXValue> copyValue(std::string_view attribute, const ClaudeAXElement& from,
                                           float timeout = defaultTimeout);
    // Several attributes in one call; a failing attribute comes back as an error value in its
    // place. None unless one value per name came back.
    std::optional<std::vector<ClaudeAXValue>> copyValues(const std::vector<std::string>& attributes,
                                                         const ClaudeAXElement& from);
    // The accessibility error code; 0 on success.
    int setValue(bool value, std::string_view attribute, const ClaudeAXElement& on, float timeout);
    // The visible buttons before `from` inside `in`, nearest first, at most `limit`.
    std::optional<std::vector<ClaudeAXElement>> searchButtonsBackward(const ClaudeAXElement& in,
                                                                      const ClaudeAXElement& from, int limit);
    // How many visible buttons in `in` carry the Stop label (at most one is counted).
    std::optional<std::int64_t> countButtons(const ClaudeAXElement& in, std::string_view label);

protected:
    // The calls themselves, made only within the contract.
    virtual std::optional<ClaudeAXValue> readAttribute(std::string_view attribute, const ClaudeAXElement& from,
                                                       float timeout) = 0;
    virtual std::optional<std::vector<ClaudeAXValue>> readAttributes(const std::vector<std::string>& attributes,
                                                                     const ClaudeAXElement& from) = 0;
    virtual int writeAttribute(bool value, std::string_view attribute, const ClaudeAXElement& on, float timeout) = 0;
    virtual std::optional<std::vector<ClaudeAXElement>> findButtonsBackward(const ClaudeAXElement& in,
                                                                            const ClaudeAXElement& from, int limit) = 0;
    virtual std::optional<std::int64_t> countButtonsNamed(const ClaudeAXElement& in, std::string_view label) = 0;
};

} // namespace torvel
