/*
 * Explains a failed install by looking at the file afresh, so the answer describes its state at
 * the time of asking. The checks run from the most basic to the most specific: present, readable,
 * UTF-8, valid syntax, and only then writable. Each later sentence relies on the earlier causes
 * being ruled out.
 */
#include "TorvelCore/Installer/ConfigInstaller+FailureReasons.h"

#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Installer/YAMLNode.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>
#include <unistd.h>

namespace torvel::ConfigInstaller {

namespace {

constexpr std::string_view leftAsItWas = "; left as it was";

std::optional<std::string> syntaxProblem(std::string_view text, FileSyntax syntax) {
    switch (syntax) {
    case FileSyntax::json:
    case FileSyntax::strictJSON:
        // A blank file is no syntax problem, although the JSON parser would refuse it; the YAML
        // case treats an empty document alike.
        if (Text::isBlank(text)) return std::nullopt;
        return jsonReadProblem(text, syntax == FileSyntax::json);
    case FileSyntax::yaml:
        if (YAMLNode::isEmptyDocument(text) || YAMLNode::parse(text)) return std::nullopt;
        return "not YAML the installer can check (one document, no anchors, no key twice)";
    case FileSyntax::lines: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> readProblem(const std::string& path, FileSyntax syntax) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing does not pass for an absent
    // file.
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    const std::optional<Bytes> bytes = FileContents::read(path);
    if (!bytes) return "could not be read" + std::string(leftAsItWas);
    const std::string_view text = asStringView(*bytes);
    if (!Text::isValidUTF8(text)) return "could not be read: not UTF-8 text" + std::string(leftAsItWas);
    if (const std::optional<std::string> problem = syntaxProblem(text, syntax)) {
        return "could not be read: " + *problem + std::string(leftAsItWas);
    }
    return std::nullopt;
}

std::string installFailureReason(const std::string& path, FileSyntax syntax) {
    if (std::optional<std::string> problem = readProblem(path, syntax)) return std::move(*problem);
    // A file that does not exist yet has to be created, so its folder is the one that must accept
    // writes.
    const std::string writable = InstallerFiles::exists(path) ? path : InstallerFiles::folderOf(path);
    if (::access(writable.c_str(), W_OK) != 0) return "could not be written";
    return "holds its hooks in a form the installer does not edit" + std::string(leftAsItWas);
}

} // namespace torvel::ConfigInstaller
