/*
 * Answers questions about processes by reading the proc tree under procRoot, and names terminals
 * under deviceRoot. Each call opens its files afresh, so two answers about one pid describe two
 * moments, and the process may end in between. One parsed stat line supplies parent, state,
 * terminal number and start ticks; ttyPathForDevice and startTimeFromTicks turn the last two into
 * a path and a time. What cannot be read comes back as an absent value or an empty list. Calls
 * share just the boot time remembered per root, behind a mutex, and the clock tick rate, fixed on
 * first use.
 */
#include "TorvelCore/Process/ProcessReader.h"

#include "TorvelCore/Process/ScriptInterpreter.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace torvel {
namespace {

// The kernel adds this to a link target under /proc once the file or folder it names has been
// removed.
constexpr std::string_view deletedSuffix = " (deleted)";
constexpr unsigned firstPseudoTerminalMajor = 136;   // Unix98 pty slaves use majors 136 to 143
constexpr unsigned lastPseudoTerminalMajor = 143;
constexpr unsigned terminalMajor = 4;                // virtual consoles, then serial ports from minor 64

// A path under the /proc root built in place, with no allocation.
class ProcPath {
public:
    // Put together by hand: formatting through printf costs more than the read it names.
    ProcPath(const std::string& root, std::int32_t pid, std::string_view leaf) {
        // Room enough for a 32-bit number: the longest, -2147483648, takes 11 characters.
        char number[16];
        const auto [numberEnd, error] = std::to_chars(number, number + sizeof number, pid);
        const std::size_t numberLength = static_cast<std::size_t>(numberEnd - number);
        // The 3 covers two slashes and the closing NUL: root "/proc", pid 42 and leaf "stat" need
        // 5 + 2 + 4 + 3 = 14 bytes. When it does not fit, `text` stays unset, so isValid has to be
        // asked before c_str is used.
        fits = error == std::errc() && root.size() + numberLength + leaf.size() + 3 <= sizeof text;
        if (!fits) return;
        char* cursor = std::copy(root.begin(), root.end(), text);
        *cursor++ = '/';
        cursor = std::copy(number, numberEnd, cursor);
        *cursor++ = '/';
        cursor = std::copy(leaf.begin(), leaf.end(), cursor);
        *cursor = '\0';
    }
    bool isValid() const { return fits; }
    const char* c_str() const { return text; }

private:
    char text[PATH_MAX];
    bool fits = false;
};

std::string_view withoutDeletedMark(std::string_view path) {
    // The strict size test keeps a path that is nothing but the mark from becoming empty.
    if (path.size() > deletedSuffix.size() && path.ends_with(deletedSuffix)) path.remove_suffix(deletedSuffix.size());
    return path;
}

// Valid UTF-8 is copied as it stands; other bytes are decoded to scalars and encoded again.
// executablePath does without this step and returns the link's bytes.
std::string validPath(std::string_view path) {
    return Text::isValidUTF8(path) ? std::string(path) : Text::utf8(Text::scalars(path));
}

// Reads a whole /proc file (they report no size, so read until the end).
std::optional<std::string> readWhole(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            content.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(descriptor);
            // An error partway drops what was read so far: the caller gets the whole content or
            // nothing, not a piece that looks complete.
            return std::nullopt;
        }
    }
    ::close(descriptor);
    return content;
}

// The stat fields used here, taken from a single read so that they belong to the same process at
// the same moment.
struct StatLine {
    std::string commandName;
    char state = '?';
    std::int32_t parentPID = 0;
    std::uint32_t ttyNumber = 0;
    // Clock ticks from boot to the start of the process; startTimeFromTicks makes a time of them.
    std::uint64_t startTicks = 0;
};

// The whole text has to be the number: "12a", "+5" and an empty text fail, and so does a value too
// large for the type. The directory scans rely on this to tell numbered entries from names such as
// "self".
template <typename Number>
bool parseNumber(std::string_view text, Number& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<StatLine> readStat(const std::string& root, std::int32_t pid) {
    if (pid < 1) return std::nullopt;
    const ProcPath path(root, pid, "stat");
    if (!path.isValid()) return std::nullopt;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    // A stat line is a few hundred bytes; the command name inside is at most 15. The kernel hands
    // the whole line to the first read, so a read that ends the line needs no second one for EOF.
    char buffer[4096];
    // Counts the bytes gathered so far, so a read that was interrupted or came up short goes on
    // where the last one stopped.
    std::size_t filled = 0;
    while (filled < sizeof buffer) {
        const ssize_t count = ::read(descriptor, buffer + filled, sizeof buffer - filled);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
            if (buffer[filled - 1] == '\n') break;
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(descriptor);

    // "pid (comm) state ppid ...": the command name may hold spaces and parentheses of its own,
    // but nothing after it holds a ")", so the fields start after the last one.
    const std::string_view line(buffer, filled);
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const char* cursor = line.data() + close + 1;
    const char* const end = line.data() + line.size();
    const auto isSeparator = [](char character) { return character == ' ' || character == '\n'; };

    // Fields after the name, counted from 0: state, ppid, pgrp, session, tty_nr, ... starttime at 19.
    constexpr int stateField = 0, parentField = 1, ttyField = 4, startField = 19;
    StatLine stat;
    // For "7 (a) b) S 1" the first "(" and the last ")" give the name "a) b", and the fields start
    // at "S".
    stat.commandName = std::string(line.substr(open + 1, close - open - 1));
    // Parsed as signed because the kernel prints this field as a signed number: a device number
    // with its top bit set shows as negative and would fail an unsigned parse. The cast after the
    // loop restores the bits.
    std::int32_t ttyNumber = 0;
    for (int field = 0; field <= startField; ++field) {
        while (cursor < end && isSeparator(*cursor)) ++cursor;
        const char* const begin = cursor;
        while (cursor < end && !isSeparator(*cursor)) ++cursor;
        // A line that ends before the start time gives nothing at all, since zeros left in the
        // remaining fields would pass for real values.
        if (begin == cursor) return std::nullopt;
        const std::string_view value(begin, static_cast<std::size_t>(cursor - begin));
        if (field == stateField) stat.state = value.front();
        if (field == parentField && !parseNumber(value, stat.parentPID)) return std::nullopt;
        if (field == ttyField && !parseNumber(value, ttyNumber)) return std::nullopt;
        if (field == startField && !parseNumber(value, stat.startTicks)) return std::nullopt;
    }
    stat.ttyNumber = static_cast<std::uint32_t>(ttyNumber);
    return stat;
}

std::optional<std::int64_t> readBootTime(const std::string& root) {
    // This is the system-wide stat file directly under the root, not a process's; its btime line
    // holds the boot time in seconds since the epoch.
    const std::optional<std::string> content = readWhole((root + "/stat").c_str());
    if (!content) return std::nullopt;
    std::string_view rest = *content;
    while (!rest.empty()) {
        // Without a newline find returns npos, which min turns into the size, so a last line with
        // no line end is still read whole.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        constexpr std::string_view key = "btime ";
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        std::int64_t seconds = 0;
        if (parseNumber(line, seconds)) return seconds;
        return std::nullopt;
    }
    return std::nullopt;
}

// The boot time is read once per run and root: the kernel derives it afresh on every read and it
// can step by a second, which would make one process's start time differ between two reads.
std::optional<std::int64_t> bootTime(const std::string& root) {
    static std::mutex lock;
    static std::map<std::string, std::int64_t> known;
    // Held across the read as well, so threads that ask at the same time settle on one value for
    // the root.
    std::lock_guard guard(lock);
    if (const auto found = known.find(root); found != known.end()) return found->second;
    const std::optional<std::int64_t> read = readBootTime(root);
    // A failed read is not remembered, so the next call tries again.
    if (read) known.emplace(root, *read);
    return read;
}

// Asked once and kept, as the rate is fixed while the process runs; 100 serves when sysconf gives
// no positive answer.
std::uint64_t clockTicksPerSecond() {
    static const std::uint64_t ticks = [] {
        const long reported = ::sysconf(_SC_CLK_TCK);
        return reported > 0 ? static_cast<std::uint64_t>(reported) : std::uint64_t{100};
    }();
    return ticks;
}

// Empty parts inside are kept, since an argument may be empty, while the closing NUL adds none:
// "a", NUL, NUL, "b", NUL gives "a", "" and "b".
std::vector<std::string> splitAtNul(std::string_view content) {
    std::vector<std::string> parts;
    while (!content.empty()) {
        const std::size_t end = std::min(content.find('\0'), content.size());
        parts.emplace_back(content.substr(0, end));
        content.remove_prefix(std::min(end + 1, content.size()));
    }
    return parts;
}

// Finds the character device with the given number in one folder, not following symlinks
// (/dev/stdin and its kind would otherwise match through /proc).
std::optional<std::string> findDevice(const std::string& folder, dev_t device) {
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] == '.') continue;
        struct stat facts {};
        // An entry that has gone since readdir listed it is passed over and the search goes on.
        if (::fstatat(::dirfd(directory), entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // st_rdev is the device the node stands for; st_dev would be the file system that holds
        // the node.
        if (S_ISCHR(facts.st_mode) && facts.st_rdev == device) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

} // namespace

ProcessReader::ProcessReader(std::string procRoot, std::string deviceRoot)
    : procRoot(std::move(procRoot)), deviceRoot(std::move(deviceRoot)) {}

std::optional<ProcessFacts> ProcessReader::facts(std::int32_t pid) const {
    // This read decides whether there is an answer at all. The ones below it are separate and may
    // each fail, which leaves just their own field absent.
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    ProcessFacts facts;
    facts.pid = pid;
    facts.parentPID = stat->parentPID;
    facts.executablePath = executablePath(pid);
    facts.arguments = arguments(pid);
    facts.environment = environment(pid);
    facts.ttyPath = ttyPathForDevice(stat->ttyNumber);
    facts.startTime = startTimeFromTicks(stat->startTicks);
    return facts;
}

std::optional<std::int32_t> ProcessReader::parentPID(std::int32_t pid) const {
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    // A parent of 0 is passed on as it is; pid 1 has it, so 0 is an answer and not a failure.
    return stat->parentPID;
}

std::optional<std::string> ProcessReader::executablePath(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const ProcPath path(procRoot, pid, "exe");
    if (!path.isValid()) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    // readlink adds no NUL and cuts a long target without saying so. A length equal to the buffer
    // may therefore be a cut path, and it is refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
    return std::string(withoutDeletedMark(std::string_view(target, static_cast<std::size_t>(length))));
}

std::optional<std::vector<std::string>> ProcessReader::arguments(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const ProcPath path(procRoot, pid, "cmdline");
    if (!path.isValid()) return std::nullopt;
    const std::optional<std::string> content = readWhole(path.c_str());
    // Kernel threads, processes that are ending and ones caught in the middle of exec show none.
    if (!content || content->empty()) return std::nullopt;
    return splitAtNul(*content);
}

std::optional<std::map<std::string, std::string>> ProcessReader::environment(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const ProcPath path(procRoot, pid, "environ");
    if (!path.isValid()) return std::nullopt;
    const std::optional<std::string> content = readWhole(path.c_str());
    // Absent means the file could not be read. One that reads empty gives an empty map, unlike in
    // `arguments`, where empty content counts as absent.
    if (!content) return std::nullopt;
    std::map<std::string, std::string> environment;
    for (const std::string& entry : splitAtNul(*content)) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        // The first of two same-named entries is the one a lookup in the process finds.
        environment.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return environment;
}

std::optional<std::string> ProcessReader::ttyPath(std::int32_t pid) const {
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    return ttyPathForDevice(stat->ttyNumber);
}

std::optional<TimePoint> ProcessReader::startTime(std::int32_t pid) const {
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    return startTimeFromTicks(stat->startTicks);
}

std::vector<std::int32_t> ProcessReader::allPIDs() const {
    std::vector<std::int32_t> pids;
    DIR* directory = ::opendir(procRoot.c_str());
    if (!directory) return pids;
    while (const dirent* entry = ::readdir(directory)) {
        std::int32_t pid = 0;
        // The root also holds entries such as "self" and "stat"; those that do not parse as a
        // positive number are left out.
        if (parseNumber(std::string_view(entry->d_name), pid) && pid > 0) pids.push_back(pid);
    }
    ::closedir(directory);
    // readdir promises no order, so sorting makes the result ascending.
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::optional<std::string> ProcessReader::workingDirectory(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const ProcPath path(procRoot, pid, "cwd");
    if (!path.isValid()) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
    return validPath(withoutDeletedMark(std::string_view(target, static_cast<std::size_t>(length))));
}

// Reads the kernel's children lists first and scans the parents of all processes only when there
// are none. The kernel lists a child under one thread of its parent, so the lists of all threads
// are joined; the result then follows thread order, while the scan gives ascending pids.
std::vector<std::int32_t> ProcessReader::childPids(std::int32_t pid) const {
    std::vector<std::int32_t> children;
    if (pid < 1) return children;
    const ProcPath tasks(procRoot, pid, "task");
    if (!tasks.isValid()) return children;
    // Becomes true with the first list that can be read, even an empty one, so a process without
    // children does not set off the full scan.
    bool kernelListsChildren = false;
    if (DIR* directory = ::opendir(tasks.c_str())) {
        std::vector<std::int32_t> threads;
        while (const dirent* entry = ::readdir(directory)) {
            std::int32_t thread = 0;
            if (parseNumber(std::string_view(entry->d_name), thread) && thread > 0) threads.push_back(thread);
        }
        ::closedir(directory);
        std::sort(threads.begin(), threads.end());
        for (const std::int32_t thread : threads) {
            const std::string file = std::string(tasks.c_str()) + "/" + std::to_string(thread) + "/children";
            const std::optional<std::string> content = readWhole(file.c_str());
            // One thread's list may be unreadable, for instance because the thread has just ended;
            // the others still count.
            if (!content) continue;
            kernelListsChildren = true;
            std::string_view rest = *content;
            while (!rest.empty()) {
                // "12 34 " is cut at each blank into "12" and "34". An empty piece, as between two
                // separators, fails to parse and adds nothing.
                const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
                std::int32_t child = 0;
                if (parseNumber(rest.substr(0, end), child) && child > 0 && child != pid) children.push_back(child);
                rest.remove_prefix(std::min(end + 1, rest.size()));
            }
        }
    } else {
        return children;   // no such process
    }
    if (kernelListsChildren) return children;
    // Kernels built without the children lists: every process names its parent instead.
    for (const std::int32_t candidate : allPIDs()) {
        if (candidate == pid) continue;
        const std::optional<StatLine> stat = readStat(procRoot, candidate);
        // A candidate that ended after the listing has no stat line any more and is skipped.
        if (stat && stat->parentPID == pid) children.push_back(candidate);
    }
    return children;
}

std::optional<ProcessStatus> ProcessReader::status(std::int32_t pid) const {
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    // One stat read supplies all three values, so the state belongs to the process with this start
    // time even if the pid is reused right afterwards. The start time alone may be absent, when
    // the boot time cannot be read.
    return ProcessStatus{stat->state, stat->parentPID, startTimeFromTicks(stat->startTicks)};
}

std::optional<char> ProcessReader::state(std::int32_t pid) const {
    const std::optional<StatLine> stat = readStat(procRoot, pid);
    if (!stat) return std::nullopt;
    return stat->state;
}

// Z is a zombie, ended but not yet reaped; X and x mark a dead process.
bool ProcessReader::isEndedState(char state) { return state == 'Z' || state == 'X' || state == 'x'; }

// A zombie keeps its stat line until it is reaped, so finding the process is not enough; the state
// has to be looked at too.
bool ProcessReader::isRunning(std::int32_t pid) const {
    const std::optional<char> current = state(pid);
    return current && !isEndedState(*current);
}

std::vector<std::string> ProcessReader::openFilePaths(std::int32_t pid) const {
    std::vector<std::string> paths;
    const ProcPath folder(procRoot, pid, "fd");
    if (!folder.isValid()) return paths;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return paths;
    // Gathered first and sorted as numbers, so paths come in descriptor order, 9 before 10. A file
    // open on two descriptors is listed twice.
    std::vector<int> descriptors;
    while (const dirent* entry = ::readdir(directory)) {
        int descriptor = 0;
        if (parseNumber(std::string_view(entry->d_name), descriptor) && descriptor >= 0) descriptors.push_back(descriptor);
    }
    std::sort(descriptors.begin(), descriptors.end());
    char target[PATH_MAX];
    for (const int descriptor : descriptors) {
        char name[16];
        // One byte is held back for the NUL, which to_chars does not write and readlinkat needs.
        const auto [nameEnd, error] = std::to_chars(name, name + sizeof name - 1, descriptor);
        if (error != std::errc()) continue;
        *nameEnd = '\0';
        // The name is resolved against the open directory, so the directory may be closed only
        // after this loop. A descriptor closed since the listing fails here and is skipped.
        const ssize_t length = ::readlinkat(::dirfd(directory), name, target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) continue;
        const std::string_view path(target, static_cast<std::size_t>(length));
        // Anonymous objects read "socket:[…]", "pipe:[…]" or "anon_inode:…"; only files have a path.
        if (!path.starts_with('/')) continue;
        paths.push_back(validPath(withoutDeletedMark(path)));
    }
    ::closedir(directory);
    return paths;
}

// Climbs from the starting process, which is the first entry, through its parents. The climb ends
// at maxDepth, at a parent below 1, at a process whose stat cannot be read, or at a pid already in
// the chain.
std::vector<AncestryEntry> ProcessReader::ancestry(std::int32_t startingAt, std::size_t maxDepth) const {
    std::vector<AncestryEntry> chain;
    if (startingAt < 1) return chain;
    // maxDepth is the caller's and may be very large, so no more than 16 entries are reserved up
    // front; a longer chain grows as needed.
    chain.reserve(std::min<std::size_t>(maxDepth, 16));
    std::int32_t pid = startingAt;
    while (chain.size() < maxDepth) {
        // Each step up is a read of its own, so a pid reused meanwhile could lead back into the
        // chain. Without this test such a loop would repeat entries until maxDepth.
        const bool visited = std::any_of(chain.begin(), chain.end(), [pid](const AncestryEntry& entry) {
            return entry.pid == pid;
        });
        if (visited) break;
        // Added before the stat read, so a process that cannot be read still leaves an entry with
        // its pid, even as the only one.
        chain.push_back(AncestryEntry{pid, executablePath(pid)});
        // For an interpreter the path names just the interpreter; which script it runs shows in
        // the arguments. For other programs that read is saved.
        if (chain.back().executablePath && ScriptInterpreter::isScriptInterpreter(*chain.back().executablePath)) {
            chain.back().arguments = arguments(pid);
        }
        // The last entry's parent is not wanted, and its terminal rarely is: it is left unread.
        if (chain.size() == maxDepth) break;
        // One stat read gives the way up, the terminal and the command name.
        const std::optional<StatLine> stat = readStat(procRoot, pid);
        if (!stat) break;
        chain.back().terminalDevice = stat->ttyNumber;
        chain.back().commandName = stat->commandName;
        if (stat->parentPID < 1) break;
        pid = stat->parentPID;
    }
    return chain;
}

std::optional<std::string> ProcessReader::ttyPathForDevice(std::uint32_t deviceNumber) const {
    if (deviceNumber == 0) return std::nullopt;   // no controlling terminal
    // The kernel's encoding: minor bits 0-7 and 20-31, major bits 8-19.
    const unsigned major = (deviceNumber >> 8) & 0xfffu;
    // 34817 is 0x8801: the major is 0x88, or 136, and the minor 1, which makes it pts/1.
    const unsigned minor = (deviceNumber & 0xffu) | ((deviceNumber >> 12) & 0xfff00u);
    if (major >= firstPseudoTerminalMajor && major <= lastPseudoTerminalMajor) {
        // Each major stands for 256 terminals: major 137 with minor 3 gives 1 * 256 + 3, so
        // pts/259. The path is worked out from the number, with no look at whether the node
        // exists.
        return deviceRoot + "/pts/" + std::to_string((major - firstPseudoTerminalMajor) * 256 + minor);
    }
    if (major == terminalMajor) {
        // Minor 2 gives tty2, and minor 64 gives ttyS0.
        return minor < 64 ? deviceRoot + "/tty" + std::to_string(minor)
                          : deviceRoot + "/ttyS" + std::to_string(minor - 64);
    }
    // Other majors have no naming rule here, so the node is searched for by its number, first
    // among the pts entries and then in the device folder itself; subfolders are not entered.
    const dev_t device = makedev(major, minor);
    if (std::optional<std::string> found = findDevice(deviceRoot + "/pts", device)) return found;
    return findDevice(deviceRoot, device);
}

// With a boot time of 1000 and 100 ticks a second, 259 ticks give 1000 + 2 = 1002. As the boot
// time is remembered per root, the same ticks give the same time on later calls.
std::optional<TimePoint> ProcessReader::startTimeFromTicks(std::uint64_t ticks) const {
    const std::optional<std::int64_t> boot = bootTime(procRoot);
    if (!boot) return std::nullopt;
    // Integer division: the boot time is whole seconds, so this rounds the sum down.
    const auto seconds = *boot + static_cast<std::int64_t>(ticks / clockTicksPerSecond());
    return TimePoint(std::chrono::seconds(seconds));
}

} // namespace torvel
