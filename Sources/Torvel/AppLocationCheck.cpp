/*
 * Answers no to the move note question, under every condition.
 */
#include "AppLocationCheck.h"

namespace torvel::AppLocationCheck {

bool needsMoveNote() { return false; }

} // namespace torvel::AppLocationCheck
