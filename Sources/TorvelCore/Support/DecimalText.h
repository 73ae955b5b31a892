#pragma once

#include <string>

namespace torvel::DecimalText {

// The shortest decimal text that reads back as the same double, in positional notation (never
// an exponent) and with at least one digit after the point: 3 as "3.0", 1.5 as "1.5". Other
// programs' keys and our own stored identities are built from this form, so it never changes.
std::string shortestPositional(double value);

} // namespace torvel::DecimalText
