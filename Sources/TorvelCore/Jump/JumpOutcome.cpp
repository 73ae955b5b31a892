/*
 * Prints an outcome for the log, nesting the failure's own description inside the parentheses.
 */
#include "TorvelCore/Jump/JumpOutcome.h"

#include "TorvelCore/Jump/QuotedText.h"

namespace torvel {

std::string JumpOutcome::description() const {
    switch (caseKind) {
    case Kind::succeeded: return "succeeded(via: " + QuotedText::quoted(viaValue) + ")";
    // The optional is checked before it is read; an empty one would print "failed()".
    case Kind::failed: return "failed(" + (failureValue ? failureValue->description() : std::string()) + ")";
    case Kind::notApplicable: return "notApplicable";
    }
    return "unknown";
}

} // namespace torvel
