#include "TorvelCore/Process/ShellProgram.h"

#include "TorvelCore/Process/PackagerWrapper.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::ShellProgram {

const std::set<std::string, std::less<>>& names() {
    static const auto* const shells = new std::set<std::string, std::less<>>{
        "sh", "ash", "bash", "dash", "zsh", "fish", "ksh", "mksh", "oksh", "pdksh", "yash", "posh", "csh", "tcsh"};
    return *shells;
}

bool isShell(const AncestryEntry& entry) {
    std::string name;
    if (entry.executablePath && !entry.executablePath->empty()) {
        name = PathString::lastPathComponent(PackagerWrapper::unwrappedPath(Text::lowercased(*entry.executablePath)));
    }
    // busybox is every applet at once; the command name says which one runs.
    if ((name.empty() || name == "busybox") && entry.commandName) name = Text::lowercased(*entry.commandName);
    return names().contains(name);
}

} // namespace torvel::ShellProgram
