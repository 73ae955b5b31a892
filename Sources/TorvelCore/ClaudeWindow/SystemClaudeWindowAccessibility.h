#pragma once

#include "TorvelCore/ClaudeWindow/ClaudeWindowAccessibility.h"

namespace torvel {

// This desktop's accessibility access to the Claude app. The Claude desktop app has no build for
// this system, so no Claude process is ever found: the observer's gate stays closed, nothing is
// polled, and any call that still comes is answered with nothing.
class SystemClaudeWindowAccessibility final : public ClaudeWindowAccessibility {
public:
    std::optional<ProcessIdentity> claudeProcessIdentifier() const override { return std::nullopt; }
    bool assistiveTechnologyOn() const override { return false; }
    std::optional<ClaudeAXElement> applicationElement(std::int32_t) override { return std::nullopt; }
    bool sameElement(const ClaudeAXElement&, const ClaudeAXElement&) const override { return false; }

protected:
    std::optional<ClaudeAXValue> readAttribute(std::string_view, const ClaudeAXElement&, float) override {
        return std::nullopt;
    }
    std::optional<std::vector<ClaudeAXValue>> readAttributes(const std::vector<std::string>&,
                                                             const ClaudeAXElement&) override {
        return std::nullopt;
    }
    int writeAttribute(bool, std::string_view, const ClaudeAXElement&, float) override {
        return ClaudeAXError::cannotComplete;
    }
    std::optional<std::vector<ClaudeAXElement>> findButtonsBackward(const ClaudeAXElement&, const ClaudeAXElement&,
                                                                    int) override {
        return std::nullopt;
    }
    std::optional<std::int64_t> countButtonsNamed(const ClaudeAXElement&, std::string_view) override {
        return std::nullopt;
    }
};

} // namespace torvel
