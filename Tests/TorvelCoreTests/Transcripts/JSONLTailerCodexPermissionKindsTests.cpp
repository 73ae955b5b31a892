/*
 * Checks how JSONLTailer reads the kinds of permission a call asks for, from JSON arguments in the
 * first test and from the source of a script in the second. The script reader has one more
 * outcome: no value means that no call was found, while an empty list means that a call was found
 * but its kinds could not be read.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

using Kinds = std::vector<CodexPermissionKind>;
constexpr auto network = CodexPermissionKind::network;
constexpr auto fileSystem = CodexPermissionKind::fileSystem;

// A kind counts when its key is present and not null, so false, 1 and {} all count. The list has
// network first whatever the order of the keys. Arguments may also be a string that holds JSON,
// which is parsed once more.
TEST(JSONLTailerCodexPermissionKinds, readsKindsFromCallArguments) {
    struct Case {
        std::string arguments;
        Kinds kinds;
    };
    const Case cases[] = {
        {R"({"permissions":{"file_system":{},"network":null}})", {fileSystem}},
        {R"({"permissions":{"network":false}})", {network}},
        {R"({"permissions":{"file_system":"rw","network":1}})", {network, fileSystem}},
        {R"({"other":{}})", {}},
        {R"("{\"permissions\":{\"network\":true}}")", {network}},
        {R"([1])", {}},
    };
    for (const Case& c : cases) {
        const JSON arguments = JSON::parse(c.arguments);
        EXPECT_EQ(JSONLTailer::codexPermissionKinds(&arguments), c.kinds) << c.arguments;
    }
}

// Mentions in comments, quoted strings and template literals are not calls, nor is the name
// without parentheses. null and undefined drop a kind, but nullish is just another name and keeps
// it. An object that is cut off still counts as a call, with no kinds. Several calls in one script
// are merged into one list.
TEST(JSONLTailerCodexPermissionKinds, findsPermissionCallsInCodeModeScripts) {
    struct Case {
        std::string source;
        std::optional<Kinds> kinds;
    };
    const Case cases[] = {
        {"await tools.request_permissions({ permissions: { network: true, file_system: null } });", Kinds{network}},
        {"tools.request_permissions({permissions})", Kinds{}},
        {"// tools.request_permissions({permissions:{network:1}})\nx()", std::nullopt},
        {"log('tools.request_permissions({})')", std::nullopt},
        {"tools.request_permissions", std::nullopt},
        {"tools.request_permissions /* c */ ({'permissions': {'network': undefined, 'file_system': {}, }})",
         Kinds{fileSystem}},
        {"tools.request_permissions({reason: f(a, b), permissions: {network: {}}})", Kinds{network}},
        {"tools.request_permissions({permissions: {network: // runs on", Kinds{}},
        {"tools.request_permissions({permissions: {network: nullish}})", Kinds{network}},
        {"tools.request_permissions({permissions:{network:1}}); tools.request_permissions({permissions:{file_system:1}})",
         Kinds{network, fileSystem}},
        {"`tools.request_permissions(${x})`", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JSONLTailer::codexPermissionKindsFromCodeModeSource(c.source), c.kinds) << c.source;
    }
}
