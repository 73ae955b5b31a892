#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

// Packages laid out as npm installs them: a global install under <prefix>/lib/node_modules with
// its program linked from <prefix>/bin, a project's under <project>/node_modules linked from
// node_modules/.bin; each link relative, as npm makes it.
namespace torvel::testing::NpmLayout {

inline std::string writeExecutable(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), 0755);
    return path;
}

// The package file `script` ("@google/gemini-cli/bundle/gemini.js") with its content, linked from
// <prefix>/bin/<program>; the link's path.
inline std::string installGlobally(const std::string& prefix, const std::string& script, const std::string& program,
                                   const std::string& content = "") {
    writeExecutable(prefix + "/lib/node_modules/" + script, content);
    const std::string link = prefix + "/bin/" + program;
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_symlink("../lib/node_modules/" + script, link);
    return link;
}

// The same in a project: <project>/node_modules/<script>, linked from node_modules/.bin/<program>.
inline std::string installInProject(const std::string& project, const std::string& script, const std::string& program,
                                    const std::string& content = "") {
    writeExecutable(project + "/node_modules/" + script, content);
    const std::string link = project + "/node_modules/.bin/" + program;
    std::filesystem::create_directories(project + "/node_modules/.bin");
    std::filesystem::create_symlink("../" + script, link);
    return link;
}

} // namespace torvel::testing::NpmLayout
