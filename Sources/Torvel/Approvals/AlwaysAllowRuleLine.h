#pragma once

#include "Torvel/L10n/TextLookup.h"

#include <optional>
#include <string>

// What an approval card says "Always Allow" stores, so that nothing broader than what is shown
// is ever written: the line under its keys and the Always key's spoken name.
namespace torvel::AlwaysAllowRuleLine {

// "Always Allow lets Codex run commands starting with: git status --short", while the Always key
// is offered and the ask stores a rule; none otherwise.
std::optional<std::string> line(bool alwaysOffered, const std::optional<std::string>& rule, const TextLookup& text);
// The Always key's label, then that line when there is one.
std::string spokenKey(const std::string& label, const std::optional<std::string>& line);

} // namespace torvel::AlwaysAllowRuleLine
