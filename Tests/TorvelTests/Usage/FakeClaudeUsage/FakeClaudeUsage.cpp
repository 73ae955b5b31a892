// A stand-in for Claude Code's usage command, for the usage ask's tests, driven by its
// environment (the ask's own arguments are fixed):
//
//   FAKE_CLAUDE_LOG=FILE          writes its pid, arguments, working folder, environment and what its
//                                 standard input is ("null", "tty" or "other") to FILE
//   FAKE_CLAUDE_STDOUT=TEXT       writes TEXT to standard output
//   FAKE_CLAUDE_STDERR_BYTES=N    writes N bytes of "e" to standard error
//   FAKE_CLAUDE_SLEEP=SECONDS     sleeps before it exits
//   FAKE_CLAUDE_IGNORE_TERM=1     notes SIGTERM in the log's "FILE.term" and goes on
//   FAKE_CLAUDE_EXIT=STATUS       its exit status (0 otherwise)

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string termNote;

void writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(fd, bytes, size);
        if (count <= 0) std::_Exit(3);
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
}

void noteTerm(int) {
    const int fd = ::open(termNote.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        writeAll(fd, "term\n", 5);
        ::close(fd);
    }
}

const char* standardInput() {
    struct stat input {};
    struct stat null {};
    if (::fstat(STDIN_FILENO, &input) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(input.st_mode) &&
        input.st_rdev == null.st_rdev) {
        return "null";
    }
    return ::isatty(STDIN_FILENO) ? "tty" : "other";
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (const char* log = variable("FAKE_CLAUDE_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << "pid " << ::getpid() << "\n";
        for (int index = 0; index < argc; ++index) out << "arg " << argv[index] << "\n";
        char folder[4096];
        if (::getcwd(folder, sizeof folder) != nullptr) out << "cwd " << folder << "\n";
        for (char** entry = environ; *entry != nullptr; ++entry) out << "env " << *entry << "\n";
        out << "stdin " << standardInput() << "\n";
        termNote = std::string(log) + ".term";
    }
    if (variable("FAKE_CLAUDE_IGNORE_TERM")) std::signal(SIGTERM, noteTerm);
    if (const char* text = variable("FAKE_CLAUDE_STDOUT")) writeAll(STDOUT_FILENO, text, std::strlen(text));
    if (const char* count = variable("FAKE_CLAUDE_STDERR_BYTES")) {
        const std::string bytes(static_cast<std::size_t>(std::atol(count)), 'e');
        writeAll(STDERR_FILENO, bytes.data(), bytes.size());
    }
    if (const char* seconds = variable("FAKE_CLAUDE_SLEEP")) {
        // A signal cuts one sleep short; the rest is slept all the same.
        const long total = std::atol(seconds) * 1000;
        for (long slept = 0; slept < total; slept += 10) ::usleep(10'000);
    }
    const char* status = variable("FAKE_CLAUDE_EXIT");
    return status ? std::atoi(status) : 0;
}
