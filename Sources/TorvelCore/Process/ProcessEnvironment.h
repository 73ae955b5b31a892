#pragma once

#include <map>
#include <string>

// The running process's own environment as a map.
namespace torvel::ProcessEnvironment {

// Every "NAME=value" entry of the environment; of two entries with one name the first wins, as
// getenv would find it.
std::map<std::string, std::string> current();

} // namespace torvel::ProcessEnvironment
