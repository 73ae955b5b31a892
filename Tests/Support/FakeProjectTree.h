/*
 * Serves metadata and content lookups from a map of paths, where a text value marks a file and no
 * value marks a folder. Tests fill the map through the two adding methods, then pass on the
 * callbacks, which point back at this object: it must outlive them and stay where it is.
 */
#pragma once

#include "TorvelCore/Organization/Projects/ProjectIdentityReader.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace torvel::testing {

// An in-memory tree for the project identity reader: folders, files with their content, and a
// count of every call.
struct FakeProjectTree {
    using Files = ProjectIdentityReader::Files;
    using Metadata = ProjectIdentityReader::Metadata;
    using ReadFailure = ProjectIdentityReader::ReadFailure;

    std::map<std::string, std::optional<std::string>> entries;  // none: a folder
    std::set<std::string> failing;
    int calls = 0;

    // Adds the path and its ancestors: "/a/b" adds "/a/b", "/a" and "/". The path must start with
    // a slash, which is what lets the loop end. Entries already there are kept, so an existing
    // file is not turned into a folder.
    void folder(const std::string& path) {
        for (std::string at = path; at.size() > 1; at = at.substr(0, at.rfind('/'))) {
            entries.emplace(at, std::nullopt);
            if (at.rfind('/') == 0) break;
        }
        entries.emplace("/", std::nullopt);
    }
    void file(const std::string& path, std::string content) {
        folder(path.substr(0, path.rfind('/')));
        // Assignment, unlike the emplace used for folders, replaces whatever the path held before.
        entries[path] = std::move(content);
    }

    Files files() {
        return Files{
            [this](const std::string& path) -> std::variant<std::optional<Metadata>, ReadFailure> {
                ++calls;
                // Matched against the path exactly as asked, before it is normalized, and the call
                // has already been counted.
                if (failing.count(path)) return ReadFailure{EIO};
                // Purely textual, without touching the disk: "/a/./b/../c/" becomes "/a/c/", and
                // the next step drops the last slash. The root keeps its slash.
                const std::string canonical = std::filesystem::path(path).lexically_normal().string();
                const std::string trimmed = canonical.size() > 1 && canonical.back() == '/' ? canonical.substr(0, canonical.size() - 1) : canonical;
                const auto found = entries.find(trimmed);
                if (found == entries.end()) return std::optional<Metadata>();
                return std::optional<Metadata>(Metadata{trimmed, "vol", !found->second.has_value()});
            },
            [this](const std::string& path) -> std::variant<std::string, ReadFailure> {
                ++calls;
                const auto found = entries.find(path);
                // A missing path, a folder and an empty file all give a failure. The path is
                // looked up as given, so it must match the stored spelling.
                if (found == entries.end() || !found->second || found->second->empty()) return ReadFailure{};
                return *found->second;
            }};
    }
};

} // namespace torvel::testing
