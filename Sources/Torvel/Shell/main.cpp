#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Shell/TorvelMain.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>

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
    // Every thread (the render loop's, the pool's, the GL driver's) would get a heap arena of its
    // own; the app's heap is small and mostly the main thread's, and two arenas leave less of it
    // standing idle.
    mallopt(M_ARENA_MAX, 2);
    return torvel::TorvelMain::main(argc, argv);
}
