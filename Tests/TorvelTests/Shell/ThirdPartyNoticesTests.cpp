#include <QFile>

#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The shared libraries a 64-bit ELF program names as needed, from its dynamic section; none for
// a program linked statically. Only the headers and the two sections are read.
std::vector<std::string> neededLibraries(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    const auto read = [&](std::uint64_t offset, std::size_t size) {
        std::string bytes(size, '\0');
        stream.seekg(static_cast<std::streamoff>(offset));
        stream.read(bytes.data(), static_cast<std::streamsize>(size));
        return stream ? bytes : std::string();
    };
    Elf64_Ehdr header{};
    const std::string headerBytes = read(0, sizeof header);
    if (headerBytes.empty()) return {};
    std::memcpy(&header, headerBytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return {};
    const auto section = [&](std::size_t index) {
        Elf64_Shdr entry{};
        const std::string bytes = read(header.e_shoff + index * header.e_shentsize, sizeof entry);
        if (!bytes.empty()) std::memcpy(&entry, bytes.data(), sizeof entry);
        return entry;
    };
    std::vector<std::string> needed;
    for (std::size_t index = 0; index < header.e_shnum; ++index) {
        const Elf64_Shdr dynamic = section(index);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr stringsSection = section(dynamic.sh_link);
        const std::string entries = read(dynamic.sh_offset, dynamic.sh_size);
        const std::string strings = read(stringsSection.sh_offset, stringsSection.sh_size);
        for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= entries.size(); at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, entries.data() + at, sizeof entry);
            if (entry.d_tag == DT_NEEDED && entry.d_un.d_val < strings.size()) needed.emplace_back(strings.c_str() + entry.d_un.d_val);
        }
    }
    return needed;
}

// The work the notices name for a library, by its name before ".so". Qt's modules are one work,
// whose row lists each module.
const std::map<std::string, std::string>& noticedWorks() {
    static const std::map<std::string, std::string> works{
        {"libicui18n", "ICU"}, {"libicuuc", "ICU"}, {"libyaml-0", "libyaml"}, {"libsqlite3", "SQLite"}, {"libz", "zlib"},
        {"libxcb", "libxcb"}, {"libxcb-shape", "libxcb"}, {"libxcb-xinput", "libxcb"}, {"libxcb-keysyms", "xcb-util-keysyms"},
        {"libsecret-1", "libsecret"}, {"libglib-2.0", "GLib"},
        {"libc", "GNU C Library"}, {"libm", "GNU C Library"}, {"ld-linux-x86-64", "GNU C Library"}, {"ld-linux-aarch64", "GNU C Library"},
        {"libstdc++", "libstdc++"}, {"libgcc_s", "libgcc"},
        {"libasan", "AddressSanitizer"}, {"libubsan", "UndefinedBehaviorSanitizer"},
    };
    return works;
}

} // namespace

// The settings' notices page reads the file from the resources: it must be the repository's own
// file, compiled in under its name, not a copy that can fall behind.
TEST(ThirdPartyNotices, areCompiledInAsTheRepositorysFile) {
    const QByteArray compiled = contents(QStringLiteral(":/THIRD-PARTY-NOTICES.md"));
    ASSERT_FALSE(compiled.isEmpty());
    EXPECT_EQ(compiled, contents(QStringLiteral(TORVEL_RESOURCES_DIR "/../THIRD-PARTY-NOTICES.md")));
}

// A library linked in by a new dependency must come with its notice: a row of the linked
// libraries' table whose work names it.
TEST(ThirdPartyNotices, nameEveryLibraryTheProgramsNeed) {
    const std::string notices = contents(QStringLiteral(TORVEL_RESOURCES_DIR "/../THIRD-PARTY-NOTICES.md")).toStdString();
    const std::size_t tableStart = notices.find("## Linked libraries");
    ASSERT_NE(tableStart, std::string::npos);
    std::vector<std::string> works;
    for (std::size_t at = notices.find("\n| ", tableStart); at != std::string::npos && at < notices.find("\n## ", tableStart + 1);
         at = notices.find("\n| ", at + 1)) {
        works.push_back(notices.substr(at + 3, notices.find(" |", at + 3) - at - 3));
    }
    const auto rowNaming = [&](const std::string& name) {
        return std::find_if(works.begin(), works.end(), [&](const std::string& work) { return work.find(name) != std::string::npos; });
    };
    const auto qtRow = rowNaming("Qt 6");
    ASSERT_NE(qtRow, works.end());

    const std::vector<std::string> app = neededLibraries(TORVEL_APP_BINARY);
    ASSERT_FALSE(app.empty()) << "no dynamic section read from " << TORVEL_APP_BINARY;
    for (const auto& [program, needed] : {std::pair{TORVEL_APP_BINARY, app}, std::pair{TORVEL_BRIDGE_BINARY, neededLibraries(TORVEL_BRIDGE_BINARY)}}) {
        for (const std::string& library : needed) {
            SCOPED_TRACE(std::string(program) + " needs " + library);
            const std::string base = library.substr(0, library.find(".so"));
            if (base.starts_with("libQt6")) {
                EXPECT_NE(qtRow->find(" " + base.substr(6)), std::string::npos) << "Qt's row lists no module " << base.substr(6);
                continue;
            }
            const auto work = noticedWorks().find(base);
            if (work == noticedWorks().end()) {
                ADD_FAILURE() << "no notice for it: add its work and licence to THIRD-PARTY-NOTICES.md, and its name to this test's table";
                continue;
            }
            EXPECT_NE(rowNaming(work->second), works.end()) << "no row of THIRD-PARTY-NOTICES.md's linked libraries names " << work->second;
        }
    }
}
