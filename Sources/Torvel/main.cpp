#include <cstdio>
#include <cstring>

// The desktop panel's entry point arrives with the app shell; until then this program only
// says what it is, so that nothing mistakes it for a running app.
int main(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--version") == 0) {
            std::printf("Torvel %s\n", TORVEL_VERSION);
            return 0;
        }
        if (std::strcmp(argv[index], "--help") == 0) {
            std::printf("Usage: Torvel [--help] [--version]\n");
            return 0;
        }
    }
    std::fprintf(stderr, "Torvel: the panel app is not built yet; only its hook server library exists.\n");
    return 1;
}
