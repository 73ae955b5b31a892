#pragma once


#include <string>

namespace torvel {

// How one run of the needs-you command ended.
struct ShortcutRunOutcome {
    enum class Kind {
        ran,          // exited with status 0 within its time
        missing,      // failed, and the command is no longer in the folder
        failed,       // failed, and the command is still there
        timedOut,     // outlived its time and was stopped, whatever it exited with then
        unavailable,  // nothing ran: the folder or the file is not one the app runs, or it did not start
    };

    Kind kind = Kind::unavailable;
    double seconds = 0;  // of a run that ran: from the run's start to the child's exit

    static ShortcutRunOutcome ran(double seconds) { return {Kind::ran, seconds}; }
    static ShortcutRunOutcome missing() { return {Kind::missing, 0}; }
    static ShortcutRunOutcome failed() { return {Kind::failed, 0}; }
    static ShortcutRunOutcome timedOut() { return {Kind::timedOut, 0}; }
    static ShortcutRunOutcome unavailable() { return {Kind::unavailable, 0}; }

    // For the log: "ran(seconds: 0.52)", "missing", "failed", "timedOut", "unavailable".
    std::string description() const;

    bool operator==(const ShortcutRunOutcome& other) const {
        return kind == other.kind && (kind != Kind::ran || seconds == other.seconds);
    }
};

} // namespace torvel
