#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Agents written as scripts show in the process table as their interpreter with the script as an
// argument, and npm links that script from a bin folder under any prefix
// (…/bin/gemini → …/lib/node_modules/@google/gemini-cli/bundle/gemini.js), so the script's own
// file tells the package where the argument does not.
namespace torvel::ScriptInterpreter {

// node, nodejs or bun, by the executable's name.
bool isScriptInterpreter(std::string_view executablePath);

// The script an interpreter runs: its first argument after the program that is no option.
std::optional<std::string> scriptArgument(const std::vector<std::string>& arguments);

// The file of the script an interpreter runs, with every link followed; a relative script is taken
// from the process's working folder. None for another executable, or when the file cannot be
// found (gone, or a relative one whose folder cannot be read).
std::optional<std::string> resolvedScript(std::string_view executablePath, const std::vector<std::string>& arguments,
                                          const std::function<std::optional<std::string>()>& workingDirectory);

} // namespace torvel::ScriptInterpreter
