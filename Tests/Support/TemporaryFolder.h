#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace torvel::testing {

// A fresh folder under /tmp, removed with everything in it when the value goes. `name` tells one
// test's folders from another's; the path is canonical, so it compares equal to what the code
// under test resolves. An empty path means the folder could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view name = "torvel-test") {
        std::string pattern = "/tmp/" + std::string(name) + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(pattern, error);
        folder = error ? pattern : resolved.string();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string file(std::string_view name) const { return folder + "/" + std::string(name); }

    // Writes the file, making the folders on its way; its path.
    std::string write(std::string_view name, std::string_view content) const {
        const std::string target = file(name);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return target;
    }

    // The same, with the file's permissions (a script the test runs, say).
    std::string write(std::string_view name, std::string_view content, mode_t mode) const {
        const std::string target = write(name, content);
        ::chmod(target.c_str(), mode);
        return target;
    }

private:
    std::string folder;
};

} // namespace torvel::testing
