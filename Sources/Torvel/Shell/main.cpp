#include "Torvel/AppIntents/IntentsCommandLine.h"
#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Shell/TorvelMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

int main(int argc, char** argv) {
    // A client of the running app: nothing of the app starts, and no lock is taken.
    if (argc >= 2 && std::strcmp(argv[1], "intents") == 0) return torvel::IntentsCommandLine::main(argc, argv);
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--version") == 0) {
            std::printf("Torvel %s\n", torvel::AppVersion::current().c_str());
            return 0;
        }
        if (std::strcmp(argv[index], "--help") == 0) {
            std::printf("Usage: Torvel [--help] [--version]\n       Torvel intents --help\n");
            return 0;
        }
    }
    // Every thread (the render loop's, the pool's, the GL driver's) would get a heap arena of its
    // own; the app's heap is small and mostly the main thread's, and two arenas leave less of it
    // standing idle.
    mallopt(M_ARENA_MAX, 2);
    // Without a GPU, Mesa's software rasteriser hands every frame to a thread per core. The panel at
    // rest redraws only small decorations, for which those hand-offs cost more than the drawing:
    // on the thread that draws, alone, the island costs about half as much. Only that rasteriser reads
    // the variable, before the first GL context; a value the user set stands.
    setenv("LP_NUM_THREADS", "0", 0);
    return torvel::TorvelMain::main(argc, argv);
}
