/*
 * A Codex thread is sorted into user, helper, internal or unrecognised from two facts, its source
 * and its thread source. The tests go from the source alone, first as a word and then as an
 * object, to the thread source that can override it, and then to the text columns of the
 * catalogue, which end in the same kinds. The last ones check how two kinds combine and how words
 * are normalised. Words are compared in normalised form, but the kind carries the text as it was
 * written, so the expected values keep their blanks and capitals.
 */
#include "Torvel/Codex/CodexThreadClassifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

using Kind = CodexThreadKind;

// The classifier takes pointers, with null for an absent value, so the parsed source has to stay
// in a local for the length of the call. A missing text gives a null pointer, while the text
// "null" gives a pointer to a JSON null.
Kind classifyText(const std::optional<std::string>& sourceJSON, const std::optional<JSON>& threadSource) {
    const std::optional<JSON> source = sourceJSON ? JSONReading::parse(*sourceJSON) : std::nullopt;
    return CodexThreadClassifier::classify(source ? &*source : nullptr, threadSource ? &*threadSource : nullptr);
}

TEST(CodexThreadClassifier, classifiesSourceWords) {
    struct Case {
        std::string source;  // JSON text
        Kind kind;
    };
    // Case, outer blanks and the choice of "_" or "-" do not matter for the match: "App_Server"
    // and " app-server\n" are the same word. What matches no rule is kept as unrecognised, with
    // its text as written, or with the name of its JSON type if it is no string.
    const std::vector<Case> cases = {
        {R"("cli")", Kind::user()},
        {R"("vscode")", Kind::user()},
        {R"("exec")", Kind::user()},
        {R"("mcp")", Kind::user()},
        {R"("custom")", Kind::user()},
        {R"("unknown")", Kind::user()},
        {R"("App_Server")", Kind::user()},
        {R"(" app-server\n")", Kind::user()},
        {R"("   ")", Kind::user()},
        {"null", Kind::user()},
        {R"(" Sub_Agent-review ")", Kind::internal(" Sub_Agent-review ")},
        {R"("internal_compact")", Kind::internal("internal_compact")},
        {R"(" Desktop ")", Kind::unrecognised(" Desktop ")},
        {"42", Kind::unrecognised("number")},
        {"true", Kind::unrecognised("boolean")},
        {"[\"cli\"]", Kind::unrecognised("array")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(classifyText(c.source, std::nullopt), c.kind);
    }
    // With neither value there is nothing to tell the thread from an ordinary one, so it counts as
    // the user's.
    EXPECT_EQ(CodexThreadClassifier::classify(nullptr, nullptr), Kind::user());
}

TEST(CodexThreadClassifier, readsHelperThreadsFromTheSubagentObject) {
    struct Case {
        std::string name;
        std::string source;
        Kind kind;
    };
    // A helper needs a parent id, found in the spawn object or deeper inside it, with blank ids
    // skipped. Without one the thread is internal and is labelled with the object's keys, sorted
    // and joined by commas. A missing role falls back to the first key in sorted order: "depth"
    // comes before "thread_spawn", although the text has them the other way round.
    const std::vector<Case> cases = {
        {"all three at the top of the subagent object",
         R"({"subagent":{"thread_spawn":{"parent_thread_id":"p-1"},"agent_role":"explorer","agent_nickname":"Ada"}})",
         Kind::helper({"p-1", "explorer", "Ada"})},
        {"role and nickname inside the spawn object",
         R"({"subagent":{"thread_spawn":{"parent_thread_id":"p-1","agent_role":"worker","agent_nickname":"Bo"}}})",
         Kind::helper({"p-1", "worker", "Bo"})},
        {"blank parent id skipped for a nested one, no role: the only key",
         R"({"subagent":{"thread_spawn":{"parent_thread_id":" ","edge":{"parent_thread_id":"p-2"}}}})",
         Kind::helper({"p-2", "thread_spawn", std::nullopt})},
        {"no role: the first key of the subagent object",
         R"({"subagent":{"thread_spawn":{"parent_thread_id":"p-1"},"depth":1}})",
         Kind::helper({"p-1", "depth", std::nullopt})},
        {"spawn without a parent",
         R"({"subagent":{"thread_spawn":{"depth":1}}})", Kind::internal("subagent:thread_spawn")},
        {"spawn that is no object",
         R"({"subagent":{"thread_spawn":"p-1","b":1}})", Kind::internal("subagent:b,thread_spawn")},
        {"subagent as a word", R"({"subagent":"review"})", Kind::internal("subagent:review")},
        {"subagent as a number", R"({"subagent":3})", Kind::internal("subagent:number")},
        {"empty subagent object", R"({"subagent":{}})", Kind::internal("subagent:")},
        {"subagent wins over internal", R"({"internal":"x","subagent":"compact"})", Kind::internal("subagent:compact")},
        {"internal member", R"({"internal":"memory"})", Kind::internal("internal:memory")},
        {"internal member holding an object", R"({"internal":{"z":1,"a":2}})", Kind::internal("internal:a,z")},
        {"empty object", "{}", Kind::unrecognised("")},
        {"other members, sorted", R"({"zed":1,"alpha":{}})", Kind::unrecognised("alpha,zed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyText(c.source, std::nullopt), c.kind);
    }
}

TEST(CodexThreadClassifier, threadSourceCanHideOrQualifyTheSourcesKind) {
    const std::string helperSource = R"({"subagent":{"thread_spawn":{"parent_thread_id":"p-1"},"agent_role":"r"}})";
    const Kind helper = Kind::helper({"p-1", "r", std::nullopt});
    struct Case {
        std::string name;
        std::string source;
        // This is a JSON value and not a string, so that the cases can pass a number or a null,
        // which are both ignored.
        std::optional<JSON> threadSource;
        Kind kind;
    };
    // A hidden or internal thread source overrides whatever the source says. Otherwise a helper or
    // an unrecognised source stands, and only a user source can still be changed: "exec" with
    // "Scheduled " becomes unrecognised, because that word names no known way a user thread
    // starts.
    const std::vector<Case> cases = {
        {"hidden overrides a helper", helperSource, JSON(" Hidden_Thread "), Kind::internal("thread_source: Hidden_Thread ")},
        {"internal anywhere", R"("cli")", JSON("memory-INTERNAL"), Kind::internal("thread_source:memory-INTERNAL")},
        {"helper stays a helper", helperSource, JSON("spawned"), helper},
        {"unrecognised source stays", R"("desktop")", JSON("user"), Kind::unrecognised("desktop")},
        {"user thread", R"("cli")", JSON("User"), Kind::user()},
        {"agent-created thread", R"("cli")", JSON("agent_created-thread"), Kind::user()},
        {"other thread source of a user source", R"("exec")", JSON("Scheduled "),
         Kind::unrecognised("thread_source:Scheduled ")},
        {"no source, other thread source", "null", JSON("automation"), Kind::unrecognised("thread_source:automation")},
        {"blank thread source", helperSource, JSON(" \n"), helper},
        {"thread source that is no text", R"("cli")", JSON(5), Kind::user()},
        {"json null thread source", R"("cli")", JSON(nullptr), Kind::user()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyText(c.source, c.threadSource), c.kind);
    }
}

TEST(CodexThreadClassifier, decodesCatalogueColumns) {
    struct Case {
        std::string name;
        std::optional<std::string> source;
        std::optional<std::string> threadSource;
        Kind kind;
    };
    // Columns hold bare text, so a word has no JSON quotes and is trimmed first: "  desktop " is
    // kept as "desktop", where the JSON route keeps the blanks. Text that looks like an object is
    // parsed. If that fails, the trimmed text itself becomes the label, as with the cut-off
    // subagent object, which loses only its last blank.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, std::nullopt, Kind::user()},
        {"blank", " \t", std::nullopt, Kind::user()},
        {"plain word trimmed", "  vscode\n", std::nullopt, Kind::user()},
        {"unknown word keeps its trimmed text", "  desktop ", std::nullopt, Kind::unrecognised("desktop")},
        {"object text",
         R"( {"subagent":{"thread_spawn":{"parent_thread_id":"p-9"},"agent_role":"explorer"}} )",
         std::nullopt, Kind::helper({"p-9", "explorer", std::nullopt})},
        {"broken object text", R"({"subagent": )", std::nullopt, Kind::unrecognised(R"({"subagent":)")},
        {"thread source passed through", "cli", "hidden", Kind::internal("thread_source:hidden")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodexThreadClassifier::classifyCatalogue(c.source, c.threadSource), c.kind);
    }
}

// Combining must not depend on which side holds the stronger kind, so several pairs put the weaker
// one first. A missing side gives way to the other.
TEST(CodexThreadClassifier, combineRanksInternalOverHelperOverUnrecognisedOverUser) {
    const Kind helperA = Kind::helper({"a", std::nullopt, std::nullopt});
    const Kind internalA = Kind::internal("a");
    const Kind internalB = Kind::internal("b");
    const Kind odd = Kind::unrecognised("x");
    using CodexThreadClassifier::combine;
    // With both sides missing the result is still a kind, the user's, and not an empty value.
    EXPECT_EQ(combine(std::nullopt, std::nullopt), Kind::user());
    EXPECT_EQ(combine(helperA, internalA), internalA);
    EXPECT_EQ(combine(odd, helperA), helperA);
    // Both are of the same rank, so the first argument wins and its label is kept.
    EXPECT_EQ(combine(internalA, internalB), internalA);
    EXPECT_EQ(combine(Kind::user(), odd), odd);
    EXPECT_EQ(combine(std::nullopt, helperA), helperA);
    EXPECT_EQ(combine(Kind::user(), Kind::user()), Kind::user());
}

// normalizedWord has to be applied before the lookup, because the set holds normalised words.
TEST(CodexThreadClassifier, normalisedWordsMatchTheAppSources) {
    EXPECT_TRUE(CodexThreadClassifier::appSources().contains(CodexThreadClassifier::normalizedWord(" App_Server ")));
    EXPECT_TRUE(CodexThreadClassifier::appSources().contains(CodexThreadClassifier::normalizedWord("ChatGPT")));
    // "cli" classifies as a user thread all the same; the app's sources are a narrower group than
    // the sources of user threads.
    EXPECT_FALSE(CodexThreadClassifier::appSources().contains(CodexThreadClassifier::normalizedWord("cli")));
}

} // namespace
} // namespace torvel
