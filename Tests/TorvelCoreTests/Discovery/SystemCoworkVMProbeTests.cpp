/*
 * Checks that a running Cowork virtual machine is recognized by its host process holding the disk
 * image open. The path rules are tried on plain strings, and the probe runs against a /proc built
 * from symbolic links and an image in a temporary config folder. The probe looks for the image
 * first and asks for the list of processes only if the image exists; then it looks through the
 * open files of the processes whose executable is the host. What it reports carries the image's
 * modification time.
 */
#include "TorvelCore/Discovery/CoworkVMPaths.h"
#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace torvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* vmHost = "/System/Library/Frameworks/Virtualization.framework/Versions/A/XPCServices/"
                               "com.apple.Virtualization.VirtualMachine.xpc/Contents/MacOS/"
                               "com.apple.Virtualization.VirtualMachine";
// The framework's path with another end.
constexpr const char* nearHost = "/System/Library/Frameworks/Virtualization.framework/Versions/A/XPCServices/"
                                 "com.apple.Virtualization.VirtualMachine.xpc/Contents/MacOS/helper";

// A made-up /proc: each process with its executable and the files it holds open.
class FakeProc {
public:
    // Lays a process out as Linux does, with exe and the numbered entries of fd as symbolic links.
    // The targets need not exist, since a link can be read without following it. Numbers start at
    // 3 because 0 to 2 are the standard streams. Adding one pid twice throws, as the exe link is
    // already there.
    void add(std::int32_t pid, const std::string& executable, const std::vector<std::string>& open) {
        const fs::path folder = fs::path(root()) / std::to_string(pid);
        fs::create_directories(folder / "fd");
        fs::create_symlink(executable, folder / "exe");
        int descriptor = 3;
        for (const std::string& path : open) fs::create_symlink(path, folder / "fd" / std::to_string(descriptor++));
    }
    std::string root() const { return temporary.path() + "/proc"; }
    // Creates the root first, so that a reader has a folder to list even when no process was
    // added.
    ProcessReader reader() const {
        fs::create_directories(root());
        return ProcessReader(root());
    }

private:
    testing::TemporaryFolder temporary{"torvel-vm-proc"};
};

TEST(CoworkVMPaths, tellsTheDiskImageAmongOpenFiles) {
    // The image is told by how its path ends: it is found below /c as well as in a home folder,
    // while "rootfs.img.bak" fails although it contains the whole path of the image.
    struct Case {
        std::vector<std::string> paths;
        bool indicates;
    } cases[] = {
        {{}, false},
        {{"/tmp/a.log", "/home/me/other.img"}, false},
        {{"/tmp/a.log", "/c/Claude/vm_bundles/claudevm.bundle/rootfs.img"}, true},
        {{"/c/Claude/vm_bundles/claudevm.bundle/rootfs.img.bak"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CoworkVMPaths::indicatesCoworkVM(c.paths), c.indicates);
    EXPECT_EQ(CoworkVMPaths::rootfsPath("/home/me/.config"),
              "/home/me/.config/Claude/vm_bundles/claudevm.bundle/rootfs.img");
}

TEST(SystemCoworkVMProbe, seesTheVMOnlyWhenItsHostHoldsTheImage) {
    testing::TemporaryFolder config("torvel-vm-config");
    const std::string image = CoworkVMPaths::rootfsPath(config.path());
    struct Case {
        const char* name;
        bool imageExists;
        // What the snapshot callback hands to the probe; the open files come from the fake /proc
        // instead, looked up by pid.
        std::vector<SystemCoworkVMProbe::ProcessEntry> processes;
        bool present;
        bool snapshotAsked;
    } cases[] = {
        {"no image, though the host runs", false, {{10, vmHost}}, false, false},
        {"the host holds the image", true, {{11, "/usr/bin/other"}, {10, vmHost}}, true, true},
        {"the host holds something else", true, {{12, vmHost}}, false, true},
        {"a path with the framework but another end is never asked", true, {{13, nearHost}}, false, true},
        {"no processes", true, {}, false, true},
    };
    FakeProc proc;
    // Process 10 alone is both the host and a holder of the image. Process 11 holds it under
    // another program, 12 is the host without it, and 13 holds it under a path that only begins
    // like the host's.
    proc.add(10, vmHost, {"/tmp/x.log", image});
    proc.add(11, "/usr/bin/other", {image});
    proc.add(12, vmHost, {"/tmp/x.log"});
    proc.add(13, nearHost, {image});
    for (const Case& c : cases) {
        // The cases share one image path, so what the last case left is removed first. Removing a
        // folder that does not exist is no error.
        fs::remove_all(config.path() + "/Claude");
        if (c.imageExists) {
            fs::create_directories(fs::path(image).parent_path());
            std::ofstream(image) << "disk";
            // Set after the write, whose stream closed at the end of its statement; a later write
            // would replace this time, and the comparison with rootfsModifiedAt would fail.
            const struct utimbuf times{1'738'314'000, 1'738'314'000};
            ::utime(image.c_str(), &times);
        }
        bool asked = false;
        SystemCoworkVMProbe probe(
            image, [&] { asked = true; return c.processes; }, proc.reader());
        const std::optional<CoworkVMPresence> presence = probe.currentPresence();
        EXPECT_EQ(presence.has_value(), c.present) << c.name;
        EXPECT_EQ(asked, c.snapshotAsked) << c.name;
        if (presence) {
            EXPECT_EQ(presence->rootfsModifiedAt, timePointFromSecondsSince1970(1'738'314'000)) << c.name;
        }
    }
    // Process 13 does hold the image, so its case above found nothing because of the executable's
    // path and not because its open files could not be read. This call needs no snapshot, hence
    // the empty callback.
    EXPECT_TRUE(SystemCoworkVMProbe(image, {}, proc.reader()).holdsCoworkRootfs(13));
}

TEST(SystemCoworkVMProbe, listsOnlyProcessesNamedLikeTheVMHost) {
    FakeProc proc;
    // The name of process 21 shares its first twelve characters, "com.apple.Vi", with the host's,
    // so a shorter prefix would list it too. The fake /proc has no comm files, which leaves the
    // exe link as the source of the name.
    proc.add(20, vmHost, {});
    proc.add(21, "/usr/bin/com.apple.Vision", {});
    proc.add(22, "/usr/lib/qemu/qemu-system-x86_64", {});
    const std::vector<SystemCoworkVMProbe::ProcessEntry> listed =
        SystemCoworkVMProbe::processSnapshotOf(proc.reader(), SystemCoworkVMProbe::vmHostCommPrefix);
    EXPECT_EQ(listed, (std::vector<SystemCoworkVMProbe::ProcessEntry>{{20, vmHost}}));
}

} // namespace
} // namespace torvel
