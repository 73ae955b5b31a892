/*
 * Tells the program by the last component of its path and the hub by one exact argument. The two
 * tests are independent: isHubDaemon never looks at the program's name.
 */
#include "TorvelCore/Cline/ClineProgram.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ClineProgram {

bool isProgramPath(std::string_view executablePath) {
    // Lowercased first, so "Cline.EXE" matches too, while "cline-dev" does not.
    const std::string name = Text::lowercased(PathString::lastPathComponent(executablePath));
    return name == "cline" || name == ".cline" || name == "cline.exe";
}

bool isHubDaemon(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), hubDaemonArgument) != arguments.end();
}

} // namespace torvel::ClineProgram
