#include "TorvelCore/Process/ScriptInterpreter.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <cstdlib>
#include <memory>

namespace torvel::ScriptInterpreter {

bool isScriptInterpreter(std::string_view executablePath) {
    const std::string name = Text::lowercased(PathString::lastPathComponent(executablePath));
    return name == "node" || name == "nodejs" || name == "bun";
}

std::optional<std::string> scriptArgument(const std::vector<std::string>& arguments) {
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (!arguments[index].empty() && !arguments[index].starts_with('-')) return arguments[index];
    }
    return std::nullopt;
}

std::optional<std::string> resolvedScript(std::string_view executablePath, const std::vector<std::string>& arguments,
                                          const std::function<std::optional<std::string>()>& workingDirectory) {
    if (!isScriptInterpreter(executablePath)) return std::nullopt;
    std::optional<std::string> script = scriptArgument(arguments);
    if (!script) return std::nullopt;
    if (!script->starts_with('/')) {
        const std::optional<std::string> folder = workingDirectory();
        if (!folder || !folder->starts_with('/')) return std::nullopt;
        script = PathString::appendingPathComponent(*folder, *script);
    }
    // realpath(3) rather than std::filesystem: the bridge links this file and loads nothing else.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(script->c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

} // namespace torvel::ScriptInterpreter
