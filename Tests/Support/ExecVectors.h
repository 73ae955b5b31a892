#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// The argument and environment vectors execve takes, built before a fork so that the child
// only makes system calls (the test process has threads). The child gets exactly `environment`.
class ExecVectors {
public:
    ExecVectors(std::vector<std::string> arguments, const std::map<std::string, std::string>& environment)
        : argumentText(std::move(arguments)) {
        for (std::string& argument : argumentText) argumentPointers.push_back(argument.data());
        argumentPointers.push_back(nullptr);
        for (const auto& [name, value] : environment) environmentText.push_back(name + "=" + value);
        for (std::string& entry : environmentText) environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
    }
    ExecVectors(const ExecVectors&) = delete;
    ExecVectors& operator=(const ExecVectors&) = delete;

    char* const* argv() const { return argumentPointers.data(); }
    char* const* envp() const { return environmentPointers.data(); }

private:
    std::vector<std::string> argumentText;
    std::vector<std::string> environmentText;
    std::vector<char*> argumentPointers;
    std::vector<char*> environmentPointers;
};

} // namespace torvel::testing
