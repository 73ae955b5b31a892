/*
 * Answers no on every call, without looking at any path.
 */
#include "Torvel/Shell/AppLocationCheck.h"

namespace torvel::AppLocationCheck {

bool needsMoveNote() { return false; }

} // namespace torvel::AppLocationCheck
