/*
 * Builds a loopback sshd in stages inside one OpenSSHServer object: login user, keys, port, server
 * configuration, server process, then a client wrapper that trusts the new host key. Each stage
 * uses what the earlier ones left in the object's fields or its temporary folder. A stage that
 * gives up returns null with a reason, and the destructor then undoes what the fields say was
 * made. Commands run later go through the same wrapper.
 */
#include "Support/OpenSSHServer.h"

#include "TorvelCore/Process/CommandRunner.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace torvel::testing {
namespace {

CommandResult runCommand(const std::string& executable, std::vector<std::string> arguments, double timeLimit = 20) {
    CommandRequest request;
    request.executable = executable;
    request.arguments = std::move(arguments);
    request.timeLimit = timeLimit;
    return CommandRunner().run(request);
}

// The stream is a temporary, so it is flushed and closed before the mode is set. The chmod gives
// the exact mode whatever the umask.
void writeFile(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ::chmod(path.c_str(), mode);
}

// A file that cannot be opened reads as empty text, so the failure message in start can include
// the log even if sshd never wrote one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Binding to port 0 makes the kernel choose a free port, which getsockname then reports. The
// socket is closed again so that sshd can bind the number itself. Returns 0 if either call fails.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool portAccepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return accepted;
}

} // namespace

std::unique_ptr<OpenSSHServer> OpenSSHServer::start(std::string& skipReason) {
    if (::geteuid() != 0) {
        skipReason = "needs root to create a throwaway login user for the OpenSSH server";
        return nullptr;
    }
    for (const char* program : {"/usr/sbin/sshd", "/usr/bin/ssh", "/usr/bin/ssh-keygen", "/usr/sbin/useradd"}) {
        if (::access(program, X_OK) != 0) {
            skipReason = std::string("needs ") + program + " (scripts/install-deps installs openssh-server)";
            return nullptr;
        }
    }

    std::unique_ptr<OpenSSHServer> server(new OpenSSHServer());
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/torvel-sshd-XXXXXX";
    if (!::mkdtemp(pattern)) {
        skipReason = "cannot make a temporary folder";
        return nullptr;
    }
    // mkdtemp makes the folder for its owner alone. The login user must be able to pass through it
    // to the home, and sshd reads the authorized keys with that user's rights.
    server->folder = pattern;
    ::chmod(server->folder.c_str(), 0755);
    const std::string& folder = server->folder;

    std::mt19937 random(std::random_device{}());
    // The remainder plus 100000 always has six digits: a draw of 1234567 leaves 334567 and gives
    // "torvel434567".
    server->user = "torvel" + std::to_string(100000 + random() % 900000);
    server->home = folder + "/home";
    // With -M useradd makes no home, so the folder is created below and handed to the user once
    // the uid and gid are known.
    if (!runCommand("/usr/sbin/useradd", {"-M", "-d", server->home, "-s", "/bin/sh", server->user}).succeeded()) {
        skipReason = "useradd failed";
        return nullptr;
    }
    // Set only after useradd succeeds, so the destructor never deletes an account that already
    // existed under this name.
    server->userCreated = true;
    // A locked account cannot log in even with a key; "*" means no password but not locked.
    runCommand("/usr/sbin/usermod", {"-p", "*", server->user});
    passwd* entry = ::getpwnam(server->user.c_str());
    if (!entry) {
        skipReason = "the new user cannot be looked up";
        return nullptr;
    }
    server->uid = entry->pw_uid;
    std::filesystem::create_directories(server->home);
    ::chown(server->home.c_str(), entry->pw_uid, entry->pw_gid);
    ::chmod(server->home.c_str(), 0700);

    for (const char* key : {"hostkey", "clientkey"}) {
        if (!runCommand("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", folder + "/" + key}).succeeded()) {
            skipReason = "ssh-keygen failed";
            return nullptr;
        }
    }
    server->identityFile = folder + "/clientkey";
    writeFile(folder + "/authorized_keys", readFile(folder + "/clientkey.pub"), 0644);

    server->port = freeLoopbackPort();
    // StrictModes is off because sshd would otherwise refuse a key file beneath the world-writable
    // /tmp. StreamLocalBindUnlink lets a new socket forwarding replace a socket file left by an
    // earlier one.
    writeFile(folder + "/sshd_config",
              "Port " + std::to_string(server->port) + "\n"
              "ListenAddress 127.0.0.1\n"
              "HostKey " + folder + "/hostkey\n"
              "PidFile " + folder + "/sshd.pid\n"
              "AuthorizedKeysFile " + folder + "/authorized_keys\n"
              "StrictModes no\n"
              "UsePAM no\n"
              "PasswordAuthentication no\n"
              "KbdInteractiveAuthentication no\n"
              "PubkeyAuthentication yes\n"
              "AllowUsers " + server->user + "\n"
              "AllowStreamLocalForwarding yes\n"
              "StreamLocalBindUnlink yes\n"
              "X11Forwarding no\n"
              "PrintMotd no\n"
              "LogLevel ERROR\n",
              0600);
    std::filesystem::create_directories("/run/sshd");  // the privilege-separation folder

    const std::string serverLog = folder + "/sshd.log";
    // -D keeps sshd in the foreground, so this pid is the server itself and can be waited for and
    // signalled. -e sends its messages to standard error, which the child has pointed at the log.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The server's own lines (a probe of the port shows as a closed exchange) go to its log.
        int log = ::open(serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) ::dup2(log, 2);
        ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", (folder + "/sshd_config").c_str(), nullptr);
        ::_exit(127);
    }
    server->serverPid = pid;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!portAccepts(server->port)) {
        // waitpid with WNOHANG returns the pid once sshd has exited, so a rejected configuration
        // ends the loop at once and not after ten seconds.
        if (std::chrono::steady_clock::now() > deadline || ::waitpid(pid, nullptr, WNOHANG) == pid) {
            server->serverPid = -1;
            skipReason = "sshd did not start: " + readFile(serverLog);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::string hostKey = readFile(folder + "/hostkey.pub");
    writeFile(folder + "/known_hosts", "[127.0.0.1]:" + std::to_string(server->port) + " " + hostKey, 0644);
    writeFile(folder + "/ssh_config",
              "Host *\n"
              "  UserKnownHostsFile " + folder + "/known_hosts\n"
              "  GlobalKnownHostsFile /dev/null\n"
              "  StrictHostKeyChecking yes\n"
              "  IdentitiesOnly yes\n"
              "  LogLevel ERROR\n",
              0644);
    server->clientBinFolder = folder + "/bin";
    std::filesystem::create_directories(server->clientBinFolder);
    // -F replaces the user's and the system's ssh configuration with this one. "$@" passes the
    // arguments on unsplit, and exec lets signals and the exit status reach the real client
    // directly.
    writeFile(server->clientBinFolder + "/ssh",
              "#!/bin/sh\nexec /usr/bin/ssh -F " + folder + "/ssh_config \"$@\"\n", 0755);
    return server;
}

CommandResult OpenSSHServer::run(const std::string& command, double timeLimit) const {
    // BatchMode makes ssh fail where it would otherwise prompt and hang the test. The command
    // travels as one string, which the user's /bin/sh parses on the far side.
    return runCommand(clientBinFolder + "/ssh",
                      {"-o", "BatchMode=yes", "-p", std::to_string(port), "-i", identityFile, "--",
                       user + "@127.0.0.1", command},
                      timeLimit);
}

// The order matters: sshd stops first so no new login can begin, then the user's leftover
// processes are killed, because userdel refuses a user who still has some. The home goes with the
// folder, whose removal ignores errors so that nothing is thrown from here.
OpenSSHServer::~OpenSSHServer() {
    if (serverPid > 0) {
        ::kill(serverPid, SIGTERM);
        ::waitpid(serverPid, nullptr, 0);
    }
    if (userCreated) {
        runCommand("/usr/bin/pkill", {"-KILL", "-u", user}, 5);
        runCommand("/usr/sbin/userdel", {user}, 10);
    }
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

} // namespace torvel::testing
