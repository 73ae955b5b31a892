#pragma once

#include "Support/ExecVectors.h"
#include "Support/WaitFor.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel::testing {

// A program run on a private X display for a test, its standard error kept in a file, ended
// with SIGKILL when the test is done (or when the test process dies).
class X11AppRun {
public:
    X11AppRun(const char* program, const std::map<std::string, std::string>& environment, const std::string& errorPath) {
        const ExecVectors command({program}, environment);
        process = ::fork();
        if (process == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            const int errors = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(errors >= 0 ? errors : null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
    }
    X11AppRun(const X11AppRun&) = delete;
    X11AppRun& operator=(const X11AppRun&) = delete;
    ~X11AppRun() {
        if (process <= 0) return;
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }

    pid_t pid() const { return process; }

    // Sends the signal and reaps the program if it ends within the time; true when it did.
    bool endsAfter(int signal, double seconds) {
        if (process <= 0) return true;
        ::kill(process, signal);
        if (!waitFor([this] { return ::waitpid(process, nullptr, WNOHANG) == process; }, seconds)) return false;
        process = -1;
        return true;
    }

private:
    pid_t process = -1;
};

inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The key code that types `symbol` on the display's keyboard; 0 when none does.
inline xcb_keycode_t keycodeFor(xcb_connection_t* connection, xcb_keysym_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    xcb_keycode_t code = 0;
    if (reply && reply->keysyms_per_keycode > 0) {
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        for (int index = 0; index < xcb_get_keyboard_mapping_keysyms_length(reply) && code == 0; ++index) {
            if (symbols[index] == symbol) {
                code = static_cast<xcb_keycode_t>(setup->min_keycode + index / reply->keysyms_per_keycode);
            }
        }
    }
    std::free(reply);
    return code;
}

} // namespace torvel::testing
