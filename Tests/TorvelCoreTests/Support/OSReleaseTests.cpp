/*
 * Checks how os-release text and kernel facts become a description of the system. parseFields
 * turns the text into a map, read picks the file below a given root, and description and
 * identifier combine the fields with fallbacks. Except for the last test, the kernel is a fixed
 * value and the files lie in a temporary folder, so the results do not depend on the machine.
 */
#include "TorvelCore/Support/OSRelease.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const OSRelease::Kernel kernel{"Linux", "6.1.0-18-amd64", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1", "x86_64"};

TEST(OSRelease, readsQuotedEscapedAndBareValuesAndSkipsWhatIsNoAssignment) {
    // Comments, blank lines, lower-case names, an unclosed quote and text after a closing quote
    // yield no field. Spaces around a line and a trailing carriage return are dropped. In double
    // quotes a backslash goes away before a quote or a dollar sign but stays before n; in single
    // quotes it always stays. When a name comes twice, the last value wins.
    const auto fields = OSRelease::parseFields("# a comment\n"
                                               "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                               "NAME='Debian GNU/Linux'\n"
                                               "ID=debian\r\n"
                                               "VERSION_ID=\"12\"\n"
                                               "QUOTED=\"say \\\"hi\\\" \\$HOME \\n\"\n"
                                               "SINGLE='no \\\" escapes'\n"
                                               "\n"
                                               "lower=case\n"
                                               "OPEN=\"never closed\n"
                                               "TRAILING=\"x\" y\n"
                                               "  SPACED=\"kept\"  \n"
                                               "ID=debian-again\n");
    const std::map<std::string, std::string> expected{
        {"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME", "Debian GNU/Linux"},
        {"ID", "debian-again"},
        {"VERSION_ID", "12"},
        {"QUOTED", "say \"hi\" $HOME \\n"},
        {"SINGLE", "no \\\" escapes"},
        {"SPACED", "kept"},
    };
    EXPECT_EQ(fields, expected);
}

TEST(OSRelease, describesTheSystemForTheArchiveAndThePing) {
    struct Case {
        const char* text;
        const char* description;
        const char* identifier;
    };
    // The description takes PRETTY_NAME, then NAME, then plain Linux, and adds the kernel's name
    // and release. The identifier is ID, or linux without one, followed by VERSION_ID if there is
    // one. An empty value counts as missing, so the last two rows agree.
    const Case cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=Debian\nID=debian\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", "debian 12"},
        {"NAME=\"Arch Linux\"\nID=arch\n", "Arch Linux, Linux 6.1.0-18-amd64", "arch"},
        {"", "Linux, Linux 6.1.0-18-amd64", "linux"},
        {"PRETTY_NAME=\nID=\nVERSION_ID=\n", "Linux, Linux 6.1.0-18-amd64", "linux"},
    };
    for (const Case& c : cases) {
        OSRelease release;
        release.kernel = kernel;
        release.fields = OSRelease::parseFields(c.text);
        EXPECT_EQ(release.description(), c.description) << c.text;
        EXPECT_EQ(release.identifier(), c.identifier) << c.text;
    }
    EXPECT_EQ(kernel.line(), "Linux 6.1.0-18-amd64 #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 x86_64");
}

TEST(OSRelease, readsTheEtcFileFirstThenTheVendorOne) {
    testing::TemporaryFolder root("os-release");
    // With neither file there, read still returns a release, with empty text.
    EXPECT_EQ(OSRelease::read(kernel, root.path()).text, "");

    root.write("usr/lib/os-release", "ID=vendor\n");
    EXPECT_EQ(OSRelease::read(kernel, root.path()).identifier(), "vendor");

    // The vendor file is still in place, so this shows that the one in etc takes precedence over
    // it.
    root.write("etc/os-release", "ID=local\nVERSION_ID=1\n");
    const OSRelease release = OSRelease::read(kernel, root.path());
    EXPECT_EQ(release.text, "ID=local\nVERSION_ID=1\n");
    EXPECT_EQ(release.identifier(), "local 1");
    EXPECT_EQ(release.kernel, kernel);
}

TEST(OSRelease, theRunningKernelHasANameAndARelease) {
    // These values differ between machines, so the test can only ask that they are not empty.
    const OSRelease::Kernel running = OSRelease::Kernel::current();
    EXPECT_FALSE(running.name.empty());
    EXPECT_FALSE(running.release.empty());
}

} // namespace
} // namespace torvel
