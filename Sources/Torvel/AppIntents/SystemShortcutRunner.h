#pragma once

#include "Torvel/AppIntents/ShortcutRunning.h"
#include "TorvelCore/Process/CommandRunner.h"

#include <cstddef>
#include <memory>
#include <string>

namespace torvel {

// The needs-you commands as executables in one folder of the user's own
// (`${XDG_CONFIG_HOME:-~/.config}/torvel/commands/`), run through the one command runner: on the
// time limit the command's group gets SIGINT, then SIGTERM, then SIGKILL.
struct SystemShortcutRunner final : public ShortcutRunning {
    std::string folder;
    double timeout = 60;
    double interruptGrace = 2;
    double terminateGrace = 1;
    std::shared_ptr<const CommandRunner> commands = std::make_shared<CommandRunner>();

    static constexpr std::size_t inputLimit = 1024;
    static constexpr std::size_t outputLimit = 1'048'576;

    // The app's runner over the user's commands folder.
    static SystemShortcutRunner forThisUser();
    static std::string commandsFolder();

    std::optional<std::vector<ShortcutEntry>> list() const override;
    ShortcutRunOutcome run(const std::string& identifier, const std::string& input,
                           const OnLaunch& onLaunch) const override;
};

} // namespace torvel
