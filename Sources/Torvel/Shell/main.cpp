#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Shell/TorvelMain.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--version") == 0) {
            std::printf("Torvel %s\n", torvel::AppVersion::current().c_str());
            return 0;
        }
        if (std::strcmp(argv[index], "--help") == 0) {
            std::printf("Usage: Torvel [--help] [--version]\n");
            return 0;
        }
    }
    return torvel::TorvelMain::main(argc, argv);
}
