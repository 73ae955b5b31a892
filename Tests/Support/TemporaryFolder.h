#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace torvel::testing {

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = "/tmp/torvel-bridge-test-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string file(std::string_view name) const { return folder + "/" + std::string(name); }

    std::string write(std::string_view name, std::string_view content) const {
        const std::string target = file(name);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return target;
    }

private:
    std::string folder;
};

} // namespace torvel::testing
