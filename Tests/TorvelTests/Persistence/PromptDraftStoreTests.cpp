/*
 * Follows a prompt draft from the id of a shown prompt to the key of what is being asked, and
 * checks that the draft is kept under the key. A prompt must be bound to a key before save and
 * draft work for it; unbinding or binding a new id leaves the stored draft alone. Discarding works
 * by prompt id, by key or by card, and the saved form groups drafts by card under names made of
 * the kind, a colon and the discriminator.
 */
#include "Torvel/Persistence/PromptDraftStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(PromptDraftKey, discriminatorsIdentifyTheAskNotThePrompt) {
    struct Case {
        std::optional<std::string> toolUseId;
        std::vector<std::string> texts;
        std::string expected;
    };
    // A non-empty tool use id wins. Without one the texts are joined with U+0001 and hashed, so
    // {"", ""} hashes one separator byte, while {""} joins to nothing and falls back to "legacy",
    // as an empty list does.
    const std::vector<Case> cases = {
        {"toolu_1", {"Which?"}, "tool:toolu_1"},
        {"", {}, "legacy"},
        {std::nullopt, {""}, "legacy"},
        // FNV-1a of one U+0001 byte, and of "a", in lowercase hex without leading zeros.
        {std::nullopt, {"", ""}, "q:af63bc4c8601b62c"},
        {std::nullopt, {"a"}, "q:af63dc4c8601ec8c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PromptDraftKey::discriminatorFor(c.toolUseId, c.texts), c.expected) << c.expected;
    }
    EXPECT_EQ(PromptDraftKey::discriminatorFor(std::nullopt, {"Deploy?", "Where?"}),
              PromptDraftKey::discriminatorFor(std::nullopt, {"Deploy?", "Where?"}));
    // The separator keeps the boundary between texts: without it both lists would hash the same
    // characters.
    EXPECT_NE(PromptDraftKey::discriminatorFor(std::nullopt, {"Deploy?", "Where?"}),
              PromptDraftKey::discriminatorFor(std::nullopt, {"Deploy?Where?"}));

    // Each part is written as its length, a colon and the text: 3:abc, 2:t1, 2:i9, run together
    // after the prefix.
    EXPECT_EQ(PromptDraftKey::nativeCodexDiscriminator("abc", "t1", "i9"), "codex-cli:3:abc2:t12:i9");
    // The lengths keep parts apart even when they hold colons or digits: these give 3:a:11:b1:c
    // and 1:a2:1b1:c.
    EXPECT_NE(PromptDraftKey::nativeCodexDiscriminator("a:1", "b", "c"),
              PromptDraftKey::nativeCodexDiscriminator("a", "1b", "c"));
    // An empty last part still writes its length: 2:121:30: against 1:12:230:.
    EXPECT_NE(PromptDraftKey::nativeCodexDiscriminator("12", "3", ""),
              PromptDraftKey::nativeCodexDiscriminator("1", "23", ""));
}

// Both keys belong to card-1 but differ in kind and discriminator, so tests can tell an effect on
// one key from an effect on the whole card.
class PromptDraftStoreTest : public ::testing::Test {
protected:
    const PromptDraftKey question{"card-1", "question", "tool:t1"};
    const PromptDraftKey permission{"card-1", "permission", "tool:t2"};
    const PromptDraft typed{"half", {}, 0};
    PromptDraftStore store;
};

TEST_F(PromptDraftStoreTest, savesOnlyForBoundPromptsAndEmptyDraftsDelete) {
    store.save(typed, "p1");
    EXPECT_FALSE(store.drafts("card-1")) << "an unbound prompt id goes nowhere";

    store.bind("p1", question);
    store.save(typed, "p1");
    EXPECT_EQ(store.draft("p1"), typed);
    store.save(PromptDraft{"", {{"0", "Yes"}}, 1}, "p1");
    EXPECT_EQ(store.draft("p1"), (PromptDraft{"", {{"0", "Yes"}}, 1}));
    // Blank text without answers is an empty draft whatever its index, so this save deletes the
    // earlier one. The binding stays, and the prompt can save again.
    store.save(PromptDraft{" \n", {}, 2}, "p1");
    EXPECT_FALSE(store.draft("p1"));
    EXPECT_EQ(store.key("p1"), question);
}

TEST_F(PromptDraftStoreTest, theSameAskFindsItsDraftUnderANewPromptId) {
    store.bind("p1", question);
    store.save(typed, "p1");
    // Unbinding cuts only the path from p1 to the key. The draft stays under the key and turns up
    // again once p2 is bound to it.
    store.unbind("p1");
    EXPECT_FALSE(store.draft("p1"));
    store.bind("p2", question);
    EXPECT_EQ(store.draft("p2"), typed);
}

TEST_F(PromptDraftStoreTest, discardingAPromptTakesItsDraftFromEveryPromptBoundToTheKey) {
    store.bind("p1", question);
    store.bind("p2", question);
    store.save(typed, "p1");
    // The string selects discarding by prompt id: p1 loses its binding, p2 keeps its own, but the
    // draft they shared is gone for both.
    store.discard(std::string("p1"));
    EXPECT_FALSE(store.key("p1"));
    EXPECT_EQ(store.key("p2"), question);
    EXPECT_FALSE(store.draft("p2"));
}

TEST_F(PromptDraftStoreTest, discardingAKeyOrASessionDropsDraftsAndTheirBindings) {
    const PromptDraftKey otherCard{"card-2", "question", "tool:t1"};
    store.bind("p1", question);
    store.bind("p2", permission);
    store.bind("p3", otherCard);
    store.save(typed, "p1");
    store.save(typed, "p2");
    store.save(typed, "p3");

    // Discarding by key also removes the bindings to that key, unlike discarding by prompt id,
    // which left the other prompt bound.
    store.discard(question);
    EXPECT_FALSE(store.key("p1"));
    EXPECT_EQ(store.draft("p2"), typed);

    store.bind("p4", PromptDraftKey{"card-1", "question", "q:1"});  // a key that holds no draft
    // Bindings go only with keys that hold a draft. p2 loses its binding with its draft, p4 keeps
    // one because its key holds none, and p3 is untouched because it belongs to card-2.
    store.discardAll("card-1");
    EXPECT_FALSE(store.drafts("card-1"));
    EXPECT_FALSE(store.key("p2"));
    EXPECT_TRUE(store.key("p4"));
    EXPECT_EQ(store.draft("p3"), typed);
}

TEST_F(PromptDraftStoreTest, savedFormRoundTripsAndRestoreSkipsMalformedNames) {
    store.bind("p1", question);
    store.bind("p2", permission);
    store.save(typed, "p1");
    store.save(PromptDraft{"other", {}, 0}, "p2");
    const auto all = store.allDraftsBySession();
    ASSERT_EQ(all.size(), 1u);
    const SessionPromptDrafts expected = {{"question:tool:t1", typed}, {"permission:tool:t2", PromptDraft{"other", {}, 0}}};
    EXPECT_EQ(all.at("card-1"), expected);
    EXPECT_EQ(store.drafts("card-1"), expected);

    PromptDraftStore restored;
    // Names split at the first colon, so "question:tool:a:b" gives the kind "question" and the
    // discriminator "tool:a:b". A name without a colon, with nothing before it or nothing after it
    // is skipped, and so is a well-named draft that is empty.
    restored.restore("card-9", {{"question:tool:a:b", typed},
                                {"nocolon", typed},
                                {":tool:x", typed},
                                {"question:", typed},
                                {"question:blank", PromptDraft{"  ", {}, 1}}});
    EXPECT_EQ(restored.drafts("card-9"), (SessionPromptDrafts{{"question:tool:a:b", typed}}));
    // Restoring fills drafts but binds no prompt; the draft becomes reachable by prompt id once a
    // prompt is bound to the matching key.
    restored.bind("p", PromptDraftKey{"card-9", "question", "tool:a:b"});
    EXPECT_EQ(restored.draft("p"), typed);
}

} // namespace
} // namespace torvel
