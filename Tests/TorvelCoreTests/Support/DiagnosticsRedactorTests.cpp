#include "TorvelCore/Support/DiagnosticsRedactor.h"

#include <gtest/gtest.h>

using namespace torvel;
namespace Redactor = torvel::DiagnosticsRedactor;

TEST(DiagnosticsRedactor, replacesTheHomeFolderWhereverItIsWritten) {
    struct Case {
        const char* home;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"/Users/me", "/Users/me/code", "~/code"},
        {"/Users/me", "file:///Users/me/notes.txt", "~/notes.txt"},
        {"/Users/me", R"({"cwd":"\/Users\/me\/code"})", R"({"cwd":"~\/code"})"},
        {"/Users/me", R"(file:\/\/\/Users\/me\/x)", R"(~\/x)"},
        {"/Users/me", "/Users/meg/code", "/Users/meg/code"},
        {"/Users/me", "/Users/me-old", "/Users/me-old"},
        {"/Users/me", "/Users/me.bak and /Users/me@host", "/Users/me.bak and /Users/me@host"},
        {"/Users/me", "cd /Users/me", "cd ~"},
        {"/Users/me", "/Users/me:/Users/me/bin", "~:~/bin"},
        {"/Users/me", "/users/me/code", "/users/me/code"},  // case matters
        {"/Users/me/", "/Users/me/code", "~/code"},
        {"/Users/me///", "/Users/me/code", "~/code"},
        {"/", "/Users/me/code", "/Users/me/code"},
        {"", "/Users/me/code", "/Users/me/code"},
        // Characters that mean something in a pattern are taken literally.
        {"/home/a.b+c(d)", "/home/a.b+c(d)/x", "~/x"},
        {"/home/a.b+c(d)", "/home/aXb+c(d)/x", "/home/aXb+c(d)/x"},
        {"/home/J\u00F6rg", "/home/J\u00F6rg/x", "~/x"},
        // Bytes outside the matches stay exactly as they were, even invalid ones.
        {"/Users/me", "\xff /Users/me/x \xfe", "\xff ~/x \xfe"},
    };
    for (const auto& c : cases) EXPECT_EQ(Redactor::redactHome(c.text, c.home), c.expected) << c.home << " | " << c.text;
}

TEST(DiagnosticsRedactor, recognisesSecretValuesByTheirForm) {
    struct Case {
        const char* text;
        bool secret;
    };
    const Case cases[] = {
        {"Bearer abcdefgh", true},
        {"Authorization: bearer \t 12345678", true},
        {"BEARER a1b2c3d4e5", true},
        {"Bearer abcdefg", false},  // 7 characters
        {"Bearer\nabcdefgh", true},
        {"xbearer abcdefgh", false},  // no word boundary
        {"key sk-abcdEFGH1234", true},
        {"sk-ab_cd-efgh", true},
        {"SK-ABCDEFGH", true},
        {"sk-abcdefg", false},
        {"task-abcdefghij", false},
        {"ghp_ABCDEFGHIJ", true},
        {"token=ghp_0123456789abcdef", true},
        {"ghp_ABCDEFGHI", false},  // 9 characters
        {"aghp_ABCDEFGHIJ", false},
        {"https://ana:hunter2@example.com/repo.git", true},
        {"ssh://git:x@host", true},
        {"https://example.com/repo.git", false},
        {"https://ana@example.com/repo.git", false},
        {"https://example.com/a:b@c", false},  // the at-sign is past a slash
        {"npx server --api-key abc", true},
        {"eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0.", true},
        {"-----BEGIN EC PRIVATE KEY-----\nMHcCAQEE", true},
        {"AKIAIOSFODNN7EXAMPLE", true},
        {"plain words", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Redactor::looksLikeSecretValue(c.text), c.secret) << c.text;
}

TEST(DiagnosticsRedactor, redactsEachSecretFormInsideALogLineAndKeepsTheRest) {
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0In0.c2lnbmF0dXJlX2J5dGVz";
    const Case cases[] = {
        {"t=1 key=AIzaSyA1234567890abcdefghijklmnopqrstu ok", "t=1 key=[redacted] ok"},
        {"aws AKIAIOSFODNN7EXAMPLE used", "aws [redacted] used"},
        {"slack xoxb-1234567890-abcdefghij sent", "slack [redacted] sent"},
        {"slack xoxp-12345678901 and xoxs-abcdefghijk", "slack [redacted] and [redacted]"},
        {"pat github_pat_11ABCDEFG0123456789_abcdefghijklmnop end", "pat [redacted] end"},
        {"gho_abcdefghij1234 ghs_abcdefghij1234 ghu_abcdefghij1234 ghp_abcdefghij1234",
         "[redacted] [redacted] [redacted] [redacted]"},
        {"hf hf_abcdefghijklmnopqrstuvwxyz12 end", "hf [redacted] end"},
        {"auth " + jwt + " done", "auth [redacted] done"},
        {"Authorization: Bearer abcdefgh12345678 next", "Authorization: Bearer [redacted] next"},
        {"clone https://ana:hunter2@example.com/r.git", "clone https://ana:[redacted]@example.com/r.git"},
        {"key sk-abcdEFGH1234 and sk-proj_abcdefgh", "key [redacted] and [redacted]"},
        {"run tool --token abc123 --verbose", "run tool --token [redacted] --verbose"},
        {"run tool --api-key=abc123 -v", "run tool --api-key=[redacted] -v"},
        {"run tool --password \"two words\" -v", "run tool --password [redacted] -v"},
        {"run tool --password 'two words' -v", "run tool --password [redacted] -v"},
        {"run tool --TOKEN\tsecretvalue", "run tool --TOKEN\t[redacted]"},
        // Look-alikes stay as they are.
        {"token count 12", "token count 12"},
        {"short sk-abc and task-abcdefghijkl", "short sk-abc and task-abcdefghijkl"},
        {"--tokenizer fast --passwordless on", "--tokenizer fast --passwordless on"},
        {"x--token y", "x--token y"},
        {"hf_model AKIA12 xoxq-1234567890 eyJnot.a.token", "hf_model AKIA12 xoxq-1234567890 eyJnot.a.token"},
        {"https://example.com/a:b@c and user@example.com", "https://example.com/a:b@c and user@example.com"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Redactor::redactSecretSpans(c.line), c.expected) << c.line;
        EXPECT_EQ(Redactor::redactSecretSpans(c.line + "\nnext line\n"), c.expected + "\nnext line\n") << c.line;
    }
}

TEST(DiagnosticsRedactor, secretSpansStayOnTheirLineButPrivateKeysSpanTheirBlock) {
    // A bearer word at a line's end does not take the next line with it.
    EXPECT_EQ(Redactor::redactSecretSpans("Bearer\nabcdefghijkl\n"), "Bearer\nabcdefghijkl\n");
    EXPECT_EQ(Redactor::redactSecretSpans("--token\nvalue"), "--token\nvalue");

    const std::string text = "before\n"
                             "key: -----BEGIN OPENSSH PRIVATE KEY-----\n"
                             "b3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
                             "-----END OPENSSH PRIVATE KEY----- after\n"
                             "-----BEGIN PUBLIC KEY-----\nMIIBIjAN\n-----END PUBLIC KEY-----\n"
                             "-----BEGIN PRIVATE KEY-----\nMIIEvQIB\n-----END RSA PRIVATE KEY-----\nlost";
    EXPECT_EQ(Redactor::redactSecretSpans(text),
              "before\n"
              "key: [redacted] after\n"
              "-----BEGIN PUBLIC KEY-----\nMIIBIjAN\n-----END PUBLIC KEY-----\n"
              "[redacted]");
    // Invalid bytes around a secret are kept as they were.
    EXPECT_EQ(Redactor::redactSecretSpans("\xff --token abc \xfe\n"), "\xff --token [redacted] \xfe\n");
}

TEST(DiagnosticsRedactor, recognisesSecretAndEnvironmentKeys) {
    struct Case {
        const char* key;
        bool secret;
        bool environment;
    };
    const Case cases[] = {
        {"access_token", true, false}, {"apiKey", true, false},       {"refreshTokens", true, false},
        {"monkeyPatch", true, false},  {"CLIENT_SECRET", true, false}, {"Password", true, false},
        {"authorization", true, false}, {"Credentials", true, false}, {"cwd", false, false},
        {"env", false, true},          {"ENVIRONMENT", false, true},  {"Env", false, true},
        {"envs", false, false},        {"environment_vars", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Redactor::looksSecret(c.key), c.secret) << c.key;
        EXPECT_EQ(Redactor::isEnvironmentBlock(c.key), c.environment) << c.key;
    }
}

TEST(DiagnosticsRedactor, redactsSecretsAtEveryDepth) {
    const JSON input = JSON::parse(R"({
        "apiKey": {"nested": "value"},
        "monkeyPatch": 3,
        "sessions": [
            {"name": "one", "note": "Bearer abcdefgh1234", "count": 2, "ok": true, "none": null},
            [{"url": "https://ana:pw@example.com", "plain": "https://example.com", "github": "ghp_ABCDEFGHIJKL"}]
        ],
        "env": {"PATH": "/usr/bin", "HOME": "/Users/me"},
        "ENVIRONMENT": "sk-abcdefghijk",
        "environment": "just text",
        "settings": {"env": ["not", "a", "map"]}
    })");
    const JSON expected = JSON::parse(R"({
        "apiKey": "[redacted]",
        "monkeyPatch": "[redacted]",
        "sessions": [
            {"name": "one", "note": "[redacted]", "count": 2, "ok": true, "none": null},
            [{"url": "[redacted]", "plain": "https://example.com", "github": "[redacted]"}]
        ],
        "env": {"PATH": "[redacted]", "HOME": "[redacted]"},
        "ENVIRONMENT": "[redacted]",
        "environment": "just text",
        "settings": {"env": ["not", "a", "map"]}
    })");
    EXPECT_EQ(Redactor::redactSecrets(input), expected);
    EXPECT_EQ(Redactor::redactSecrets(JSON(42)), JSON(42));
    EXPECT_EQ(Redactor::redactSecrets(JSON("Bearer abcdefgh")), JSON("[redacted]"));
}

TEST(DiagnosticsRedactor, cutsPathsToTheirLastComponent) {
    EXPECT_EQ(Redactor::basename(std::nullopt), std::nullopt);
    EXPECT_EQ(Redactor::basename("/Users/me/code/app"), "app");
    EXPECT_EQ(Redactor::basename("/Users/me/code/app//"), "app");
    EXPECT_EQ(Redactor::basename("app"), "app");
}

TEST(DiagnosticsRedactor, stripsSessionRecordsOfPrivateFields) {
    JSON session = {
        {"id", "s1"},
        {"cwd", "/Users/me/code/app"},
        {"transcriptPath", "/Users/me/.claude/projects/x/s1.jsonl"},
        {"claudeAgentListIdentity", {{"sessionID", "s1"}, {"profile", "work"}}},
        {"token", "kept: redaction by key is not this step's job"},
    };
    for (const auto key : Redactor::droppedSessionKeys) session[std::string(key)] = "private";
    const JSON expected = {
        {"id", "s1"},
        {"cwd", "app"},
        {"transcriptPath", "s1.jsonl"},
        {"claudeAgentListIdentity", {{"sessionID", "s1"}}},
        {"token", "kept: redaction by key is not this step's job"},
    };
    EXPECT_EQ(Redactor::redactSession(session), expected);

    const JSON untouched = {{"id", "s2"}, {"cwd", 7}, {"claudeAgentListIdentity", "text"}, {"status", "idle"}};
    EXPECT_EQ(Redactor::redactSession(untouched), untouched);
}

TEST(DiagnosticsRedactor, redactsOnlyListsOfSessions) {
    const JSON one = {{"cwd", "/a/b"}, {"sessionTitle", "t"}};
    EXPECT_EQ(Redactor::redactSessionArray(JSON::array({one, one})), JSON::parse(R"([{"cwd": "b"}, {"cwd": "b"}])"));
    EXPECT_EQ(Redactor::redactSessionArray(one), one);
    EXPECT_EQ(Redactor::redactSessionArray(JSON("text")), JSON("text"));
}
