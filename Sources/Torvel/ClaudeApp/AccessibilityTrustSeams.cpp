/*
 * Supplies seams that answer true to both trust questions and ignore openURL.
 */
#include "Torvel/ClaudeApp/AccessibilityTrustSeams.h"

namespace torvel {

AccessibilityTrustSeams AccessibilityTrustSeams::system() {
    return {[] { return true; }, [] { return true; }, [](const std::string&) {}, true};
}

} // namespace torvel
