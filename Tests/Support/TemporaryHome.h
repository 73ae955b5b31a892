#pragma once

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <string>
#include <string_view>

namespace torvel::testing {

// A temporary folder installed as the home folder while it lives; the previous home comes back after.
class TemporaryHome {
public:
    explicit TemporaryHome(std::string_view name = "torvel-home") : folder(name), saved(TorvelHome::current()) {
        TorvelHome::setCurrent(TorvelHome(folder.path()));
    }
    ~TemporaryHome() { TorvelHome::setCurrent(saved); }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::string& path() const { return folder.path(); }
    std::string file(std::string_view name) const { return folder.file(name); }
    std::string write(std::string_view name, std::string_view content) const { return folder.write(name, content); }

private:
    TemporaryFolder folder;
    TorvelHome saved;
};

} // namespace torvel::testing
