#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The documents shipped with the app (release notes, notices), read the one way both loaders share.
namespace torvel::BundledText {

// A file's text; none when it is missing, unreadable or not UTF-8.
using ReadFile = std::function<std::optional<std::string>(const std::string& location)>;

// The first of `candidates`, in order, that reads as non-empty text, unchanged; none when none does.
std::optional<std::string> firstText(const std::vector<std::string>& candidates, const ReadFile& readFile);

} // namespace torvel::BundledText
