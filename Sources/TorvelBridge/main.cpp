#include "TorvelBridge/HookMode.h"
#include "TorvelBridge/StatusLineMode.h"

#include <string_view>

int main(int argc, char** argv) {
    for (int index = 0; index < argc; ++index) {
        if (std::string_view(argv[index]) == "--statusline") return torvel::runStatusLineMode(argc, argv);
    }
    return torvel::runHookMode(argc, argv);
}
