#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Jump/QuestionJumpDestination.h"

#include <string>

namespace torvel {

// The question card's key to the place where the asking session runs.
namespace QuestionJumpKey {

// "Open in ChatGPT", "Open in terminal" or "Open session". The app's name is put in for the one
// "%@" as it is: it never passes through a format, so a "%" in it stays literal.
std::string label(const QuestionJumpDestination& destination, const TextLookup& text);

} // namespace QuestionJumpKey

} // namespace torvel
