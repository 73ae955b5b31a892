#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkParent.h"
#include "TorvelCore/Claude/ClaudeChildLinkProcessFacts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which Claude Code session started a child agent process, from the session stamp Claude Code
// leaves in the child's environment. The stamped parent must also be an ancestor of the child,
// alive and not younger than it, since an id in an environment outlives its process.
namespace torvel::ClaudeChildLink {

// A `claude` run in print mode, or through an SDK entry point. `entrypoint` is the child's
// entry point as the caller knows it; a headless one spares reading the arguments.
std::optional<Parent> printChildParent(std::int32_t childPid, std::optional<std::string_view> entrypoint,
                                       const ProcessFacts& facts);

// A `codex exec` run. Between it and the session only processes other than Codex, or further
// exec runs, may stand: an interactive Codex in between owns the run itself.
std::optional<Parent> codexExecParent(std::int32_t childPid, const ProcessFacts& facts);

// Some element after the program is exactly "--print" or "-p".
bool isPrintArgv(const std::vector<std::string>& arguments);

} // namespace torvel::ClaudeChildLink
