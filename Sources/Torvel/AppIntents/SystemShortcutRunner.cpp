/*
 * Lists and runs the executables of one commands folder, judging the files on disk anew on each
 * call. A stat result goes through ShortcutLibraryRules to give a folder state and an entry state,
 * and both list() and run() depend on these two answers. run() repeats the checks, hands a bounded
 * request to the shared command runner and turns the result into an outcome. After a non-zero exit
 * it lists the folder once more, to tell a command that failed from one that is gone.
 */
#include "Torvel/AppIntents/SystemShortcutRunner.h"

#include "TorvelCore/NeedsYouShortcut/ShortcutLibraryRules.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

using ShortcutLibraryRules::FileFacts;
using ShortcutLibraryRules::FolderState;

// On failure errno still holds the reason from stat or lstat, and both callers read it straight
// away to tell absence from other errors. Put no other system call between.
std::optional<FileFacts> facts(const std::string& path, bool followLinks) {
    struct stat info {};
    if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) return std::nullopt;
    return FileFacts{info.st_mode, info.st_uid};
}

// Uses lstat, so a symbolic link in the folder's place is judged as a link and not as the folder
// it points to.
FolderState folderState(const std::string& folder) {
    // A folder that cannot be looked at for another reason than its absence is not one to run from.
    const std::optional<FileFacts> found = facts(folder, false);
    if (!found && errno != ENOENT) return FolderState::unsafe;
    return ShortcutLibraryRules::folderState(found, ::getuid());
}

// Absent is kept apart from refused because run() reports the first as missing and the second as
// unavailable.
enum class EntryState { accepted, absent, refused };

// The name is checked before it is joined to the folder, so a refused name never reaches the file
// system. Links are followed here: the target's mode and owner count, and a dangling link gives
// ENOENT and so reads as absent.
EntryState entryState(const std::string& folder, const std::string& name) {
    if (!ShortcutLibraryRules::acceptsName(name)) return EntryState::refused;
    const std::string path = folder + "/" + name;
    const std::optional<FileFacts> file = facts(path, true);
    if (!file) return errno == ENOENT ? EntryState::absent : EntryState::refused;
    const bool executable = ::access(path.c_str(), X_OK) == 0;
    return ShortcutLibraryRules::acceptsFile(*file, executable, ::getuid()) ? EntryState::accepted
                                                                            : EntryState::refused;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

SystemShortcutRunner SystemShortcutRunner::forThisUser() {
    SystemShortcutRunner runner;
    runner.folder = commandsFolder();
    return runner;
}

std::string SystemShortcutRunner::commandsFolder() { return XDGBaseDirectory::configHome() + "/torvel/commands"; }

// A missing folder gives an empty list, while an unsafe or unreadable one gives none; run() relies
// on that difference after a failed command.
std::optional<std::vector<ShortcutEntry>> SystemShortcutRunner::list() const {
    switch (folderState(folder)) {
    case FolderState::missing: return std::vector<ShortcutEntry>();
    case FolderState::unsafe: return std::nullopt;
    case FolderState::usable: break;
    }
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return std::nullopt;
    std::vector<ShortcutEntry> entries;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        // The file name serves as both id and display name, so the identifier given to run() is a
        // file name in the folder.
        if (entryState(folder, name) == EntryState::accepted) entries.push_back({name, name});
    }
    ::closedir(directory);
    // As a file manager orders them: "cmd2" before "cmd10"; names that collate alike keep the
    // order the folder gave them. Qt collates the C locale byte by byte, numbers too, so a system
    // without a language set sorts as English does.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const ShortcutEntry& a, const ShortcutEntry& b) {
        return collator.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
    });
    return entries;
}

ShortcutRunOutcome SystemShortcutRunner::run(const std::string& identifier, const std::string& input,
                                             const OnLaunch& onLaunch) const {
    // Taken before the checks, so the reported duration covers them as well as the command itself.
    const auto start = std::chrono::steady_clock::now();
    // Looked at again just before the launch: the stored name is only ever one file of this folder.
    if (folderState(folder) != FolderState::usable) return ShortcutRunOutcome::unavailable();
    switch (entryState(folder, identifier)) {
    case EntryState::accepted: break;
    case EntryState::absent: return ShortcutRunOutcome::missing();
    case EntryState::refused: return ShortcutRunOutcome::unavailable();
    }

    CommandRequest request;
    request.executable = folder + "/" + identifier;
    request.workingDirectory = std::string(1, '/');
    std::string bytes = input;
    // A 1500-byte input is passed on as its first 1024 bytes.
    if (bytes.size() > inputLimit) bytes.resize(inputLimit);  // may cut a character: bytes are passed as they are
    request.standardInput = std::move(bytes);
    // Keeps the limit above zero: a timeout of 0 or less becomes 0.01 seconds.
    request.timeLimit = std::max(timeout, 0.01);
    request.interruptGrace = interruptGrace;
    request.terminationGrace = terminateGrace;
    request.outputLimit = outputLimit;
    request.errorLimit = 0;
    // Capturing by reference holds because the request is local and this call blocks until the
    // result is there. An empty callback is allowed.
    request.onStarted = [&onLaunch](pid_t pid, ProcessHandle handle) {
        if (onLaunch) onLaunch(pid, std::move(handle));
    };
    const CommandResult result = commands->run(request);
    if (result.failure) return ShortcutRunOutcome::unavailable();
    if (result.timedOut) return ShortcutRunOutcome::timedOut();
    if (result.exitStatus == 0) return ShortcutRunOutcome::ran(secondsSince(start));
    // If the file or the whole folder vanished meanwhile, the list lacks the identifier and the
    // outcome is missing. A folder that may no longer be read gives failed.
    const std::optional<std::vector<ShortcutEntry>> library = list();
    if (!library) return ShortcutRunOutcome::failed();
    const bool stillListed = std::any_of(library->begin(), library->end(),
                                         [&](const ShortcutEntry& entry) { return entry.id == identifier; });
    return stillListed ? ShortcutRunOutcome::failed() : ShortcutRunOutcome::missing();
}

} // namespace torvel
