// A stand-in for a Codex app-server child, driven by its arguments, for the app-server client's
// tests. It reads one JSON-RPC envelope per line from standard input and answers each request
// by the rules below; a method without a rule is answered with {"method": <its name>}.
//
//   --log FILE            appends every line it reads to FILE
//   --pidfile FILE        writes its process id to FILE first
//   --before TEXT         writes TEXT and a line feed before reading anything (repeatable)
//   --big N               first writes N bytes of "x" without a line feed, then one line feed
//   --ignore-term         ignores SIGTERM
//   --linger              keeps running once its input has ended
//   --result METHOD=JSON  answers METHOD with that result
//   --bare METHOD         answers METHOD with its id only, no "result"
//   --error METHOD=CODE   answers METHOD with a JSON-RPC error of that code
//   --silent METHOD       never answers METHOD
//   --late METHOD         answers METHOD only once the next line has arrived and been answered
//   --unterminated METHOD answers METHOD without the closing line feed
//   --exit METHOD=STATUS  exits with STATUS as soon as METHOD arrives, answering nothing
//   --exit-now STATUS     exits with STATUS once the lines of --before are out

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Rules {
    std::optional<std::string> log;
    std::map<std::string, std::string> results;
    std::set<std::string> bare;
    std::map<std::string, int> errors;
    std::set<std::string> silent;
    std::set<std::string> late;
    std::set<std::string> unterminated;
    std::map<std::string, int> exits;
};

void writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (count <= 0) std::exit(3);
        done += static_cast<std::size_t>(count);
    }
}

std::pair<std::string, std::string> split(const std::string& rule) {
    const auto at = rule.find('=');
    return {rule.substr(0, at), at == std::string::npos ? std::string() : rule.substr(at + 1)};
}

std::string answer(const Rules& rules, const std::string& method, const nlohmann::json& id) {
    nlohmann::json reply = {{"id", id}};
    if (const auto error = rules.errors.find(method); error != rules.errors.end()) {
        reply["error"] = {{"code", error->second}, {"message", "failed " + method}};
    } else if (const auto result = rules.results.find(method); result != rules.results.end()) {
        reply["result"] = nlohmann::json::parse(result->second);
    } else if (!rules.bare.contains(method)) {
        reply["result"] = {{"method", method}};
    }
    return reply.dump() + (rules.unterminated.contains(method) ? "" : "\n");
}

} // namespace

int main(int argc, char** argv) {
    Rules rules;
    std::vector<std::string> before;
    std::optional<int> exitNow;
    bool linger = false;
    for (int index = 1; index < argc; ++index) {
        const std::string flag = argv[index];
        if (flag == "--ignore-term") {
            std::signal(SIGTERM, SIG_IGN);
            continue;
        }
        if (flag == "--linger") {
            linger = true;
            continue;
        }
        if (index + 1 >= argc) break;
        const std::string value = argv[++index];
        const auto [method, detail] = split(value);
        if (flag == "--log") rules.log = value;
        else if (flag == "--pidfile") std::ofstream(value) << ::getpid() << "\n";
        else if (flag == "--before") before.push_back(value);
        else if (flag == "--big") before.push_back(std::string(std::stoul(value), 'x'));
        else if (flag == "--result") rules.results[method] = detail;
        else if (flag == "--bare") rules.bare.insert(value);
        else if (flag == "--error") rules.errors[method] = std::stoi(detail);
        else if (flag == "--silent") rules.silent.insert(value);
        else if (flag == "--late") rules.late.insert(value);
        else if (flag == "--unterminated") rules.unterminated.insert(value);
        else if (flag == "--exit") rules.exits[method] = std::stoi(detail);
        else if (flag == "--exit-now") exitNow = std::stoi(value);
    }
    for (const auto& line : before) writeAll(line + "\n");
    if (exitNow) return *exitNow;

    std::optional<std::string> held;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (rules.log) std::ofstream(*rules.log, std::ios::app) << line << "\n";
        std::optional<std::string> earlier = std::move(held);
        held.reset();
        const auto envelope = nlohmann::json::parse(line, nullptr, false);
        if (envelope.is_object() && envelope.contains("method")) {
            const std::string method = envelope["method"].get<std::string>();
            if (const auto exit = rules.exits.find(method); exit != rules.exits.end()) return exit->second;
            if (envelope.contains("id") && !rules.silent.contains(method)) {
                const std::string reply = answer(rules, method, envelope["id"]);
                if (rules.late.contains(method)) held = reply;
                else writeAll(reply);
            }
        }
        if (earlier) writeAll(*earlier);
    }
    while (linger) ::pause();
    return 0;
}
