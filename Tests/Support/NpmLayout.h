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

// The package file `script` ("@google/gemini-cli/bundle/gemini.js") with its content under the
// folder `modules`, linked from <bin>/<program> through `modulesFromBin`; the link's path.
inline std::string linkedPackage(const std::string& modules, const std::string& bin, const std::string& modulesFromBin,
                                 const std::string& script, const std::string& program, const std::string& content) {
    writeExecutable(modules + "/" + script, content);
    std::filesystem::create_directories(bin);
    std::filesystem::create_symlink(modulesFromBin + "/" + script, bin + "/" + program);
    return bin + "/" + program;
}

inline std::string installGlobally(const std::string& prefix, const std::string& script, const std::string& program,
                                   const std::string& content = "") {
    return linkedPackage(prefix + "/lib/node_modules", prefix + "/bin", "../lib/node_modules", script, program, content);
}

inline std::string installInProject(const std::string& project, const std::string& script, const std::string& program,
                                    const std::string& content = "") {
    return linkedPackage(project + "/node_modules", project + "/node_modules/.bin", "..", script, program, content);
}

} // namespace torvel::testing::NpmLayout
