#pragma once

#include <string>
#include <string_view>

// Lexical path operations with the platform's path-string semantics; nothing here
// touches the file system.
namespace torvel::PathString {

// The text after the last slash, trailing slashes ignored; "/" for "/", "" for "".
std::string lastPathComponent(std::string_view path);

// The path without its last component: "/tmp" for "/tmp/a", "/" for "/tmp", "" for "a".
std::string deletingLastPathComponent(std::string_view path);

// base + "/" + component, with duplicate slashes folded.
std::string appendingPathComponent(std::string_view base, std::string_view component);

// A leading tilde expanded to `home`, "." components and duplicate or trailing slashes
// removed, ".." resolved lexically in absolute paths (kept in relative ones).
std::string standardized(std::string_view path, std::string_view home);

} // namespace torvel::PathString
