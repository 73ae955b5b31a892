#pragma once

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Support/Bytes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The configuration folder a Claude usage ask runs against.
struct ClaudeAskTarget {
    // Run with `CLAUDE_CONFIG_DIR` set to `folder`, or without it, so Claude Code uses its default
    // folder.
    enum class Kind { explicitFolder, unset };

    Kind kind = Kind::unset;
    std::string folder;  // for `explicitFolder`

    bool operator==(const ClaudeAskTarget&) const = default;

    static ClaudeAskTarget explicitFolder(std::string folder) { return {Kind::explicitFolder, std::move(folder)}; }
    static ClaudeAskTarget unset() { return {Kind::unset, {}}; }

    // The account file Claude Code writes during the ask, which its judge reads afterwards.
    std::string identityFile(std::string_view homeDir) const;

    using ReadFile = std::function<std::optional<Bytes>(const std::string& path)>;

    // Any folder but the default one is asked explicitly. The default folder is asked only while
    // the account file in use (see `ClaudeConfigPaths::identityFile`) names the account: without
    // `CLAUDE_CONFIG_DIR` for "~/.claude.json", with it for "~/.claude/.claude.json", which is the
    // one Claude Code keeps when the variable names the folder. None: not askable now.
    static std::optional<ClaudeAskTarget> resolve(const std::string& dir, std::string_view accountUuid,
                                                  std::string_view homeDir, const ReadFile& readFile,
                                                  const ClaudeConfigPaths::LastWrite& lastWrite);
};

} // namespace torvel
