#pragma once

#include <string>
#include <string_view>
#include <vector>

// The bridge command written into hook entries, and the exact recognition of it that the YAML
// agents' files use.
namespace torvel::ConfigInstaller {

// The bridge path (double-quoted when it holds a space), " --source " and the source.
std::string bridgeHookCommand(std::string_view source, std::string_view bridge);
// White space collapsed, the executable unquoted, "~/" expanded and "//" folded inside the home.
std::string normalizeTraecliCommandForCompare(std::string_view command, std::string_view homeDir);
// The five written forms of the app's command for a source.
std::vector<std::string> expectedTraecliCommandCandidates(std::string_view source, std::string_view bridge);
// The command is exactly the app's for that source, in any of those forms.
bool isOurTraecliInjectedCommand(std::string_view command, std::string_view source, std::string_view bridge,
                                 std::string_view homeDir);

} // namespace torvel::ConfigInstaller
