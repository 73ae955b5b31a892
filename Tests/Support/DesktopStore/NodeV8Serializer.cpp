/*
 * Runs Node once for a batch of JavaScript expressions and turns its printed hex back into bytes.
 * The list overload of serialize does the work: expressions go in as JSON on standard input, and
 * each output line goes through fromHex. The single overload wraps its argument in a list of one.
 * A batch succeeds or fails as a whole.
 */
#include "Support/DesktopStore/NodeV8Serializer.h"

#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <unistd.h>

namespace torvel::testing::NodeV8Serializer {

namespace {

constexpr const char* node = "/usr/bin/node";

// Reads the expressions as a JSON list on standard input and prints each value's bytes in hex on
// a line of its own.
constexpr const char* script = R"(
const v8 = require('v8');
const expressions = JSON.parse(require('fs').readFileSync(0, 'utf8'));
for (const expression of expressions) {
  const value = (0, eval)('(' + expression + ')');
  process.stdout.write(v8.serialize(value).toString('hex') + '\n');
}
)";

// Accepts lowercase digits only, as Node's hex encoding prints them; an odd length or another
// character gives nullopt. The pair "7b" becomes 7 << 4 | 11, which is 123.
std::optional<Bytes> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t k = 0; k < hex.size(); k += 2) {
        const int high = digit(hex[k]), low = digit(hex[k + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return out;
}

} // namespace

bool available() { return ::access(node, X_OK) == 0; }

// The script puts parentheses around each expression, so {a: 1} evaluates to an object instead of
// a block. An expression that throws ends the run, and the whole batch is then lost.
std::optional<std::vector<Bytes>> serialize(const std::vector<std::string>& expressions) {
    if (!available()) return std::nullopt;
    CommandRequest request;
    request.executable = node;
    request.arguments = {"-e", script};
    request.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}};
    // JSON on standard input keeps quotes and line breaks in expressions intact and avoids the
    // length limit on arguments.
    request.standardInput = JSON(expressions).dump();
    request.timeLimit = 60;
    request.outputLimit = 512 * 1024 * 1024;
    const CommandResult result = CommandRunner().run(request);
    if (!result.succeeded()) return std::nullopt;
    std::vector<Bytes> values;
    for (const std::string& line : Text::split(result.standardOutput, '\n', true)) {
        std::optional<Bytes> value = fromHex(line);
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    // Values are matched to expressions by position, so a differing count makes the result
    // useless.
    if (values.size() != expressions.size()) return std::nullopt;
    return values;
}

std::optional<Bytes> serialize(const std::string& expression) {
    std::optional<std::vector<Bytes>> values = serialize(std::vector<std::string>{expression});
    if (!values) return std::nullopt;
    // The list overload has checked that there is exactly one value, so front() exists.
    return std::move(values->front());
}

} // namespace torvel::testing::NodeV8Serializer
