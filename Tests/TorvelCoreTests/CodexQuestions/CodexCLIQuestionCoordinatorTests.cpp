// The question coordinator over a scripted transport: the test plays the app-server, answering
// the coordinator's requests and sending requests and notifications of its own.

#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"

#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"
#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {

namespace {

using State = CodexCLIConnectionState;
using Event = CodexCLIQuestionEvent;

// A transport that records what the coordinator writes; its writes complete at once with
// `outcome` unless they are held.
class ScriptedTransport final : public CodexControlSocketTransporting {
public:
    // Connecting and closing are only counted. The coordinator learns of either when the test
    // itself calls onConnected or onClosed, so the test decides when, and whether, they happen.
    void connect() override { ++connects; }
    void close() override { ++closes; }
    // The envelope is recorded before its completion runs. While hold is set the completion is
    // kept in held, which lets a test put a disconnect between a write and its outcome.
    void sendEnvelope(const AnyCodableLike::Object& envelope, std::function<void(CodexCLIWriteOutcome)> completion) override {
        sent.push_back(envelope);
        if (hold) {
            held.push_back(std::move(completion));
        } else if (completion) {
            completion(outcome);
        }
    }

    // The envelopes of `method`, in order.
    std::vector<AnyCodableLike::Object> sentOf(std::string_view method) const {
        std::vector<AnyCodableLike::Object> found;
        for (const auto& envelope : sent) {
            const auto name = envelope.find("method");
            if (name != envelope.end() && name->second.asString() == method) found.push_back(envelope);
        }
        return found;
    }
    // Gives the newest request's id, so repeated calls to answer() can walk through page after
    // page. Without such a request the id is -1.
    std::int64_t lastIdOf(std::string_view method) const {
        const auto found = sentOf(method);
        return found.empty() ? -1 : *found.back().at("id").asInt();
    }

    // The text goes through the real codec, so a mistyped message fails here and not as a puzzling
    // silence from the coordinator.
    void deliver(const std::string& text) {
        const auto decoded = CodexControlJSONCodec::decode(bytesOf(text));
        ASSERT_TRUE(std::holds_alternative<CodexJSONRPCMessage>(decoded)) << text;
        if (onEnvelope) onEnvelope(std::get<CodexJSONRPCMessage>(decoded));
    }
    void answer(std::string_view method, const std::string& result) {
        deliver(R"({"id":)" + std::to_string(lastIdOf(method)) + R"(,"result":)" + result + "}");
    }

    int connects = 0;
    int closes = 0;
    std::vector<AnyCodableLike::Object> sent;
    CodexCLIWriteOutcome outcome = CodexCLIWriteOutcome::written;
    bool hold = false;
    std::vector<std::function<void(CodexCLIWriteOutcome)>> held;
};

// The two ids differ only in their last digit, so a comparison that cut them short would mix the
// threads up.
constexpr const char* threadA = "0199a8f1-3c4d-7e5f-8a9b-0c1d2e3f4a5b";
constexpr const char* threadB = "0199a8f1-3c4d-7e5f-8a9b-0c1d2e3f4a5c";

// Builds the result that answers both thread/read and thread/resume. With waiting set, activeFlags
// holds "waitingOnUserInput"; otherwise it is an empty list.
std::string thread(const std::string& id, const std::string& cwd = "/work", const std::string& type = "active",
                   bool waiting = false) {
    return R"({"thread":{"id":")" + id + R"(","cwd":")" + cwd + R"(","status":{"type":")" + type +
           R"(","activeFlags":)" + (waiting ? R"(["waitingOnUserInput"])" : "[]") + "}}}";
}

// The request id is pasted in as raw JSON: 1 becomes an integer id, while a text id must bring its
// own quotes. An empty questions argument selects the default single question "q1", so a test that
// wants an empty list passes "[]".
std::string question(const std::string& requestID, const std::string& threadID, const std::string& turn,
                     const std::string& item, const std::string& questions = "") {
    const std::string list = questions.empty() ? R"([{"id":"q1","header":"Branch","question":"Which branch?",)"
                                                 R"("isOther":false,"isSecret":false,"options":[{"label":"main","description":"the default"}]}])"
                                               : questions;
    return R"({"id":)" + requestID + R"(,"method":"item/tool/requestUserInput","params":{"threadId":")" + threadID +
           R"(","turnId":")" + turn + R"(","itemId":")" + item + R"(","isBlocking":true,"questions":)" + list + "}}";
}

// Holds one coordinator with all that it talks to. The coordinator is declared last and so is
// released first, while the executor, transports and event list used by its callbacks still exist.
// Those callbacks capture this, so a harness must stay where it was built.
struct Harness {
    ManualExecutor main;
    std::vector<std::shared_ptr<ScriptedTransport>> transports;
    std::vector<Event> events;
    std::function<bool(const std::string&)> canResume;
    std::shared_ptr<CodexCLIQuestionCoordinator> coordinator;

    Harness() {
        // An unset canResume allows every thread. Each call of the factory appends a transport, so
        // earlier connections stay available for checks after a new attempt.
        coordinator = CodexCLIQuestionCoordinator::make(
            "/h/app-server-control/app-server-control.sock", main, [this](const std::string& id) { return !canResume || canResume(id); },
            [this](const std::string&) {
                transports.push_back(std::make_shared<ScriptedTransport>());
                return transports.back();
            });
        coordinator->onEvent = [this](const Event& event) { events.push_back(event); };
    }

    // The newest connection; there is none before the first checkConnection(), and back() must not
    // be called on an empty vector.
    ScriptedTransport& transport() { return *transports.back(); }

    // Connects and answers the handshake; the first listing is then waiting.
    void connect() {
        coordinator->checkConnection();
        // The order is fixed: checkConnection() creates the transport, onConnected makes the
        // coordinator write "initialize", and only then is there a request id to answer.
        transport().onConnected();
        transport().answer("initialize", "{}");
        ASSERT_EQ(coordinator->connectionState(), State::connected);
    }

    // Lists `threads` and answers each read and resume so that they are joined.
    void join(const std::vector<std::string>& threads, bool waiting = false) {
        std::string data;
        for (const auto& id : threads) data += (data.empty() ? "\"" : ",\"") + id + "\"";
        // This answers the latest listing, so one must be outstanding. The null cursor ends the
        // paging.
        transport().answer("thread/loaded/list", R"({"data":[)" + data + R"(],"nextCursor":null})");
        for (const auto& id : threads) {
            // Only the read reports the waiting flag; the resume below answers without it.
            answerFor("thread/read", id, thread(id, "/work", "active", waiting));
            answerFor("thread/resume", id, thread(id));
        }
    }

    // Answers the latest request of `method` for `threadID`.
    void answerFor(std::string_view method, const std::string& threadID, const std::string& result) {
        // Searches from the newest envelope back, because a thread can be asked about more than
        // once. The envelopes it passes must have a method, which an answer written by submit()
        // lacks, so call this before any answer is sent.
        for (auto envelope = transport().sent.rbegin(); envelope != transport().sent.rend(); ++envelope) {
            if (envelope->at("method").asString() != method) continue;
            if (envelope->at("params").member("threadId")->asString() != threadID) continue;
            transport().deliver(R"({"id":)" + std::to_string(*envelope->at("id").asInt()) + R"(,"result":)" + result + "}");
            return;
        }
        ADD_FAILURE() << "no " << method << " for " << threadID;
    }

    // Derived from the recorded events, so it stops growing once a test replaces onEvent.
    std::vector<CodexCLIQuestion> questions() const {
        std::vector<CodexCLIQuestion> found;
        for (const auto& event : events) {
            if (const auto* asked = std::get_if<Event::Question>(&event.value)) found.push_back(asked->question);
        }
        return found;
    }
    // Tests note events.size() first and pass it here, which leaves only what the next step
    // caused. The count must not exceed the number of events.
    std::vector<Event> eventsAfter(std::size_t count) const { return {events.begin() + static_cast<std::ptrdiff_t>(count), events.end()}; }
};

// Wraps the text as the result of a response, so that expected values are parsed by the same codec
// as the messages.
AnyCodableLike json(const char* text) { return std::get<CodexJSONRPCMessage>(CodexControlJSONCodec::decode(bytesOf(std::string(R"({"id":0,"result":)") + text + "}"))).raw.at("result"); }

} // namespace

TEST(CodexCLIQuestionCoordinator, introducesItselfAndListsWhatIsLoaded) {
    Harness harness;
    harness.coordinator->checkConnection();
    EXPECT_EQ(harness.events, std::vector<Event>{Event::connection(State::connecting)});
    EXPECT_EQ(harness.transport().connects, 1);
    harness.transport().onConnected();
    // A null result completes the handshake just as the empty object in Harness::connect() does.
    harness.transport().deliver(R"({"id":1,"result":null})");
    EXPECT_EQ(harness.events, (std::vector<Event>{Event::connection(State::connecting), Event::connection(State::connected)}));

    const auto& sent = harness.transport().sent;
    // The "initialized" envelope has no id and uses none up: the handshake request has 1 and the
    // listing gets 2.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(AnyCodableLike(sent[0]), json(R"({"id":1,"method":"initialize","params":{"clientInfo":)"
                                            R"({"name":"skerrow_cli_questions","version":"1"},"capabilities":{"experimentalApi":true}}})"));
    EXPECT_EQ(AnyCodableLike(sent[1]), json(R"({"method":"initialized"})"));
    EXPECT_EQ(AnyCodableLike(sent[2]), json(R"({"id":2,"method":"thread/loaded/list","params":{"limit":100}})"));

    // Connected, a second check does nothing.
    harness.coordinator->checkConnection();
    EXPECT_EQ(harness.transports.size(), 1u);
}

TEST(CodexCLIQuestionCoordinator, aFailedOrSilentHandshakeLeavesItUnavailable) {
    Harness refused;
    refused.coordinator->checkConnection();
    refused.transport().onConnected();
    refused.transport().deliver(R"({"id":1,"error":{"code":-32600,"message":"no"}})");
    EXPECT_EQ(refused.coordinator->connectionState(), State::unavailable);
    // A refused handshake also closes the transport, and "initialized" is not sent after it.
    EXPECT_EQ(refused.transport().closes, 1);
    EXPECT_EQ(refused.transport().sentOf("initialized").size(), 0u);

    Harness silent;
    silent.coordinator->checkConnection();
    silent.transport().onConnected();
    // The limit lies between the two steps: still connecting at 9.9, given up by 9.9 + 0.2 = 10.1.
    silent.main.advance(9.9);
    EXPECT_EQ(silent.coordinator->connectionState(), State::connecting);
    silent.main.advance(0.2);
    EXPECT_EQ(silent.coordinator->connectionState(), State::unavailable);

    Harness closed;
    closed.coordinator->checkConnection();
    // The transport closes before it ever connected, which ends in the same state as a refusal.
    closed.transport().onClosed();
    EXPECT_EQ(closed.events, (std::vector<Event>{Event::connection(State::connecting), Event::connection(State::unavailable)}));
}

TEST(CodexCLIQuestionCoordinator, aNewCheckWhileConnectingStartsAFreshAttempt) {
    Harness harness;
    harness.coordinator->checkConnection();
    // The callbacks are copied before the second check, so they can still be called if the
    // coordinator clears them on the old transport.
    const auto lateConnected = harness.transport().onConnected;
    const auto lateClosed = harness.transport().onClosed;
    harness.coordinator->checkConnection();
    EXPECT_EQ(harness.transports.size(), 2u);
    EXPECT_EQ(harness.transports[0]->closes, 1);
    // The replaced attempt is reported as disconnected, not as unavailable, before the new one
    // starts.
    EXPECT_EQ(harness.events, (std::vector<Event>{Event::connection(State::connecting), Event::connection(State::disconnected),
                                                  Event::connection(State::connecting)}));
    // The first attempt's callbacks, should they still come, change nothing.
    lateConnected();
    lateClosed();
    // The late onConnected wrote no "initialize" to the old transport.
    EXPECT_TRUE(harness.transports[0]->sent.empty());
    EXPECT_EQ(harness.coordinator->connectionState(), State::connecting);
}

TEST(CodexCLIQuestionCoordinator, pagesThroughTheLoadedThreadsWithinItsBudget) {
    Harness harness;
    harness.connect();
    const auto page = [](int first) {
        std::string ids;
        for (int index = first; index < first + 100; ++index) {
            // The fixed part has 24 characters and the padded number 12, so 37 leaves room for the
            // closing null. The padding keeps each id in UUID form; the listing's other strings
            // are not joined.
            char id[37];
            std::snprintf(id, sizeof id, "0199a8f1-3c4d-7e5f-8a9b-%012d", index);
            ids += std::string(ids.empty() ? "\"" : ",\"") + id + "\"";
        }
        return ids;
    };
    // The budget is 256 and a page asks for at most 100. Two full pages leave 156 and then 56, and
    // the empty page costs one, which leaves 55. The fourth reply names "c1" again, so no fifth
    // listing follows.
    harness.transport().answer("thread/loaded/list", R"({"data":[)" + page(0) + R"(],"nextCursor":"c1"})");
    harness.transport().answer("thread/loaded/list", R"({"data":[)" + page(100) + R"(],"nextCursor":"c2"})");
    harness.transport().answer("thread/loaded/list", R"({"data":[],"nextCursor":"c3"})");
    harness.transport().answer("thread/loaded/list", R"({"data":[],"nextCursor":"c1"})");
    const auto lists = harness.transport().sentOf("thread/loaded/list");
    ASSERT_EQ(lists.size(), 4u) << "a cursor seen before ends the paging";
    EXPECT_EQ(lists[0].at("params"), json(R"({"limit":100})"));
    EXPECT_EQ(lists[1].at("params"), json(R"({"limit":100,"cursor":"c1"})")) << "156 left";
    EXPECT_EQ(lists[2].at("params"), json(R"({"limit":56,"cursor":"c2"})"));
    EXPECT_EQ(lists[3].at("params"), json(R"({"limit":55,"cursor":"c3"})")) << "an empty page costs one";
    // One read for each id of the two full pages; the empty ones add none.
    EXPECT_EQ(harness.transport().sentOf("thread/read").size(), 200u);
}

TEST(CodexCLIQuestionCoordinator, joinsOnlyActiveThreadsItMayResume) {
    Harness harness;
    // Each of these three fails a single condition: a working directory that is not absolute, a
    // status other than active, or a refusal by canResume.
    const std::string relative = "0199a8f1-3c4d-7e5f-8a9b-0c1d2e3f4a01";
    const std::string idle = "0199a8f1-3c4d-7e5f-8a9b-0c1d2e3f4a02";
    const std::string forbidden = "0199a8f1-3c4d-7e5f-8a9b-0c1d2e3f4a03";
    harness.canResume = [&](const std::string& id) { return id != forbidden; };
    harness.connect();
    // The last two entries, a number and a string that is no UUID, do not keep the valid ids
    // beside them from being read.
    harness.transport().answer("thread/loaded/list", R"({"data":[")" + relative + R"(",")" + idle + R"(",")" + forbidden +
                                                         R"(",")" + std::string(threadA) + R"(",7,"not-a-uuid"]})");
    harness.answerFor("thread/read", relative, thread(relative, "work"));
    harness.answerFor("thread/read", idle, thread(idle, "/work", "idle"));
    harness.answerFor("thread/read", forbidden, thread(forbidden));
    // The server may answer in upper case; ids are compared in their canonical form.
    std::string upper = threadA;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    harness.answerFor("thread/read", threadA, thread(upper));
    const auto resumes = harness.transport().sentOf("thread/resume");
    ASSERT_EQ(resumes.size(), 1u);
    // The resume names the thread in lower case although the read was answered in upper case.
    EXPECT_EQ(resumes[0].at("params"), json((R"({"threadId":")" + std::string(threadA) + R"(","excludeTurns":true})").c_str()));
    harness.answerFor("thread/resume", threadA, thread(threadA));

    // Only the joined thread's questions are taken.
    harness.transport().deliver(question("10", idle, "u1", "i1"));
    harness.transport().deliver(question("11", threadA, "u1", "i1"));
    ASSERT_EQ(harness.questions().size(), 1u);
    EXPECT_EQ(harness.questions()[0].identity.threadID, threadA);
    EXPECT_EQ(harness.questions()[0].identity.requestID, CodexRequestID::integer(11));
    EXPECT_EQ(harness.questions()[0].questions,
              (std::vector<CodexCLIQuestionItem>{{"q1", "Branch", "Which branch?", std::vector<CodexCLIQuestionOption>{{"main", "the default"}}, false, false}}));
}

TEST(CodexCLIQuestionCoordinator, aThreadJoinedWhileWaitingReplaysUntilItMovesOn) {
    Harness harness;
    harness.connect();
    harness.join({threadA}, true);
    harness.transport().deliver(question("1", threadA, "u1", "i1"));
    // The turn is the same "u1" that was replayed, so it is the notification itself, not a change
    // of turn, that ends the replay. The turn id is nested here, while other messages give it as
    // "turnId"; both forms are understood.
    harness.transport().deliver(R"({"method":"turn/started","params":{"threadId":")" + std::string(threadA) + R"(","turn":{"id":"u1"}}})");
    harness.transport().deliver(question("2", threadA, "u1", "i2"));
    const auto asked = harness.questions();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].isFirstJoinReplay);
    EXPECT_FALSE(asked[1].isFirstJoinReplay);
}

TEST(CodexCLIQuestionCoordinator, ignoresRequestsThatBreakTheRules) {
    Harness harness;
    harness.connect();
    harness.join({threadA});
    std::string many = "[";
    for (int index = 0; index < 33; ++index) {
        many += std::string(index ? "," : "") + R"({"id":"q)" + std::to_string(index) +
                R"(","header":"h","question":"q","isOther":false,"isSecret":false})";
    }
    many += "]";
    // Valid on its own, as the accepted request at the end shows, so the cases built from it are
    // refused for what surrounds it.
    const std::string good = R"({"id":"q1","header":"h","question":"q","isOther":false,"isSecret":true})";
    // In order: too many questions, an empty turn id, no questions, a question id used twice,
    // options that are not a list, a number for a boolean, a thread that was not joined, and text
    // for isBlocking.
    const std::vector<std::string> refused = {
        question("1", threadA, "u1", "i1", many),
        question("2", threadA, "", "i1"),
        question("3", threadA, "u1", "i1", "[]"),
        question("4", threadA, "u1", "i1", "[" + good + "," + good + "]"),
        question("5", threadA, "u1", "i1", R"([{"id":"q1","header":"h","question":"q","isOther":false,"isSecret":false,"options":"a"}])"),
        question("6", threadA, "u1", "i1", R"([{"id":"q1","header":"h","question":"q","isOther":0,"isSecret":false}])"),
        question("7", threadB, "u1", "i1"),
        R"({"id":8,"method":"item/tool/requestUserInput","params":{"threadId":")" + std::string(threadA) +
            R"(","turnId":"u1","itemId":"i1","isBlocking":"yes","questions":[)" + good + "]}}",
    };
    for (const auto& request : refused) harness.transport().deliver(request);
    EXPECT_TRUE(harness.questions().empty());
    // No request of the server is ever answered by a refusal.
    EXPECT_TRUE(std::none_of(harness.transport().sent.begin(), harness.transport().sent.end(),
                             [](const auto& envelope) { return envelope.contains("result"); }));

    // An item without options, and one with null, both come without an option list.
    harness.transport().deliver(question("9", threadA, "u1", "i1", "[" + good + R"(,{"id":"q2","header":"h","question":"q","isOther":true,"isSecret":false,"options":null}])"));
    ASSERT_EQ(harness.questions().size(), 1u);
    EXPECT_EQ(harness.questions()[0].questions[0].options, std::nullopt);
    EXPECT_EQ(harness.questions()[0].questions[1].options, std::nullopt);
    EXPECT_TRUE(harness.questions()[0].questions[1].isOther);
}

TEST(CodexCLIQuestionCoordinator, followsEachRequestThroughTheServersNotifications) {
    Harness harness;
    harness.connect();
    // Both threads are joined, so the mismatched resolution below fails because of its thread and
    // not because the thread is unknown.
    harness.join({threadA, threadB});
    const std::string a = threadA;
    harness.transport().deliver(question("1", a, "u1", "i1"));
    // The same thread, turn and item again under another id is the same question.
    harness.transport().deliver(question("2", a, "u1", "i1"));
    ASSERT_EQ(harness.questions().size(), 1u);
    const CodexCLIRequestIdentity first = harness.questions()[0].identity;

    // A resolution naming the request id on another thread retires nothing.
    std::size_t seen = harness.events.size();
    harness.transport().deliver(R"({"method":"serverRequest/resolved","params":{"threadId":")" + std::string(threadB) + R"(","requestId":1}})");
    EXPECT_EQ(harness.eventsAfter(seen), std::vector<Event>{});

    // A new turn retires the thread's requests of other turns; a late request of the old turn is refused.
    harness.transport().deliver(R"({"method":"turn/started","params":{"threadId":")" + a + R"(","turnId":"u2"}})");
    EXPECT_EQ(harness.eventsAfter(seen), std::vector<Event>{Event::resolved(first)});
    // The request id and the item are new, which leaves the old turn as the reason for the
    // refusal.
    harness.transport().deliver(question("3", a, "u1", "i3"));
    EXPECT_EQ(harness.questions().size(), 1u);

    harness.transport().deliver(question("4", a, "u2", "i4"));
    ASSERT_EQ(harness.questions().size(), 2u);
    const CodexCLIRequestIdentity second = harness.questions()[1].identity;
    seen = harness.events.size();
    harness.transport().deliver(R"({"method":"serverRequest/resolved","params":{"threadId":")" + a + R"(","requestId":4}})");
    EXPECT_EQ(harness.eventsAfter(seen), std::vector<Event>{Event::resolved(second)});
    // A resolved id is not taken again on this connection.
    harness.transport().deliver(question("4", a, "u2", "i5"));
    EXPECT_EQ(harness.questions().size(), 2u);

    // A completed turn takes no more questions; a closed thread is left.
    harness.transport().deliver(question("5", a, "u2", "i6"));
    const CodexCLIRequestIdentity third = harness.questions().back().identity;
    seen = harness.events.size();
    harness.transport().deliver(R"({"method":"turn/completed","params":{"threadId":")" + a + R"(","turn":{"id":"u2"}}})");
    EXPECT_EQ(harness.eventsAfter(seen), std::vector<Event>{Event::resolved(third)});
    harness.transport().deliver(question("6", a, "u2", "i7"));
    EXPECT_EQ(harness.questions().size(), 3u);
    // Turn "u3" was never announced by a turn/started, yet its question is taken; only turns known
    // to be over are refused.
    harness.transport().deliver(question("7", a, "u3", "i8"));
    const CodexCLIRequestIdentity fourth = harness.questions().back().identity;
    seen = harness.events.size();
    harness.transport().deliver(R"({"method":"thread/closed","params":{"threadId":")" + a + R"("}})");
    EXPECT_EQ(harness.eventsAfter(seen), std::vector<Event>{Event::resolved(fourth)});
    // A fresh turn, item and request id, so nothing but the closed thread can explain the refusal.
    harness.transport().deliver(question("8", a, "u4", "i9"));
    EXPECT_EQ(harness.questions().size(), 4u) << "the thread is no longer joined";
}

TEST(CodexCLIQuestionCoordinator, writesAnswersAndReportsTheirOutcome) {
    Harness harness;
    harness.connect();
    harness.join({threadA});
    // The inner quotes make the request id text, and the answer has to return it as text.
    harness.transport().deliver(question(R"("r-1")", threadA, "u1", "i1"));
    ASSERT_EQ(harness.questions().size(), 1u);
    const CodexCLIRequestIdentity identity = harness.questions()[0].identity;
    EXPECT_EQ(identity.requestID, CodexRequestID::text("r-1"));

    std::vector<CodexCLIWriteOutcome> outcomes;
    const auto record = [&](CodexCLIWriteOutcome outcome) { outcomes.push_back(outcome); };
    // These five fail before anything is written: an unknown question id, no answers, an empty
    // answer, no questions at all, and an identity from another connection. The request stays open
    // through all of them, as the valid submission below shows.
    harness.coordinator->submit({{"other", {"x"}}}, identity, record);
    harness.coordinator->submit({{"q1", {}}}, identity, record);
    harness.coordinator->submit({{"q1", {""}}}, identity, record);
    harness.coordinator->submit({}, identity, record);
    CodexCLIRequestIdentity earlier = identity;
    // Only the connection id changes, so a match on request, thread, turn and item is not enough.
    earlier.connectionID = UUID::random();
    harness.coordinator->submit({{"q1", {"main"}}}, earlier, record);
    EXPECT_EQ(outcomes, std::vector<CodexCLIWriteOutcome>(5, CodexCLIWriteOutcome::failedBeforeWrite));

    outcomes.clear();
    harness.coordinator->submit({{"q1", {"main", "dev"}}}, identity, record);
    // The first answer has used the request up, so this one writes nothing. The last envelope sent
    // is still the first answer, with both of its strings in order.
    harness.coordinator->submit({{"q1", {"main"}}}, identity, record);
    EXPECT_EQ(outcomes, (std::vector<CodexCLIWriteOutcome>{CodexCLIWriteOutcome::written, CodexCLIWriteOutcome::failedBeforeWrite}));
    EXPECT_EQ(AnyCodableLike(harness.transport().sent.back()),
              json(R"({"id":"r-1","result":{"answers":{"q1":{"answers":["main","dev"]}}}})"));

    // A write that may not have arrived loses the request before its completion runs.
    harness.transport().deliver(question("2", threadA, "u1", "i2"));
    const CodexCLIRequestIdentity next = harness.questions().back().identity;
    harness.transport().outcome = CodexCLIWriteOutcome::deliveryUncertain;
    std::vector<std::string> order;
    // This replaces the harness's recorder, so events and questions() no longer grow; the identity
    // needed was taken above.
    harness.coordinator->onEvent = [&](const Event& event) {
        if (std::holds_alternative<Event::CapabilityLost>(event.value)) order.push_back("lost");
    };
    harness.coordinator->submit({{"q1", {"main"}}}, next, [&](CodexCLIWriteOutcome outcome) {
        order.push_back(outcome == CodexCLIWriteOutcome::deliveryUncertain ? "uncertain" : "other");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"lost", "uncertain"}));
}

TEST(CodexCLIQuestionCoordinator, aResetEndsEachOpenRequestOnce) {
    Harness harness;
    harness.connect();
    harness.join({threadA});
    harness.transport().deliver(question("1", threadA, "u1", "i1"));
    harness.transport().deliver(question("2", threadA, "u1", "i2"));
    const auto asked = harness.questions();
    ASSERT_EQ(asked.size(), 2u);
    // An abandoned request is closed for good: the disconnect below reports a loss for the second
    // question only.
    harness.coordinator->abandonPresentation(asked[0].identity);
    // An abandoned question is not offered again, even under a new id.
    harness.transport().deliver(question("3", threadA, "u1", "i1"));
    EXPECT_EQ(harness.questions().size(), 2u);

    // An answer in flight at the reset ends uncertain.
    harness.transport().hold = true;
    std::optional<CodexCLIWriteOutcome> inFlight;
    harness.coordinator->submit({{"q1", {"main"}}}, asked[1].identity, [&](CodexCLIWriteOutcome outcome) { inFlight = outcome; });
    const std::size_t seen = harness.events.size();
    harness.coordinator->disconnect();
    // The disconnect runs the submitter's completion itself, without waiting for the transport.
    EXPECT_EQ(inFlight, CodexCLIWriteOutcome::deliveryUncertain);
    EXPECT_EQ(harness.eventsAfter(seen), (std::vector<Event>{Event::capabilityLost(asked[1].identity), Event::connection(State::disconnected)}));
    // The held completion, should it still come, changes nothing.
    harness.transport().held.back()(CodexCLIWriteOutcome::written);
    EXPECT_EQ(harness.events.size(), seen + 2);
}

TEST(CodexCLIQuestionCoordinator, joinsAThreadItLearnsOfElsewhere) {
    Harness harness;
    harness.connect();
    // The answer has no cursor at all, which ends the first listing just as a null one does.
    harness.transport().answer("thread/loaded/list", R"({"data":[]})");
    harness.coordinator->observePendingQuestion(threadA, "");
    EXPECT_EQ(harness.transport().sentOf("thread/loaded/list").size(), 1u) << "a question needs its call id";
    // The first call starts a new listing, and the repeat finds that search still running, so the
    // count goes from one to two and not to three.
    harness.coordinator->observePendingQuestion(std::string(threadA), "call_1");
    harness.coordinator->observePendingQuestion(std::string(threadA), "call_1");
    EXPECT_EQ(harness.transport().sentOf("thread/loaded/list").size(), 2u) << "a thread being joined is not joined twice";
    // The other thread comes first in the list, so reading whatever was listed first would be
    // noticed.
    harness.transport().answer("thread/loaded/list", R"({"data":[")" + std::string(threadB) + R"(",")" + std::string(threadA) + R"("]})");
    EXPECT_EQ(harness.transport().sentOf("thread/read").size(), 1u) << "only the target is read";
    harness.answerFor("thread/read", threadA, thread(threadA));
    harness.answerFor("thread/resume", threadA, thread(threadA));
    harness.transport().deliver(question("1", threadA, "u1", "i1"));
    EXPECT_EQ(harness.questions().size(), 1u);
}

TEST(CodexCLIQuestionCoordinator, givesUpAConnectionThatFloodsItsTables) {
    Harness turns;
    turns.connect();
    turns.join({threadA});
    // Every turn id is new, so each message adds an entry. The loop stops as soon as the
    // connection drops and does not check at which count, only that 513 are enough.
    for (int index = 0; index < 513 && turns.coordinator->connectionState() == State::connected; ++index) {
        turns.transport().deliver(R"({"method":"turn/completed","params":{"threadId":")" + std::string(threadA) +
                                  R"(","turnId":"u)" + std::to_string(index) + R"("}})");
    }
    EXPECT_EQ(turns.coordinator->connectionState(), State::unavailable);

    Harness resolutions;
    resolutions.connect();
    resolutions.join({threadA});
    int delivered = 0;
    // Here the count is exact: ids 0 to 4095 are accepted and the next one, 4096, ends the
    // connection, which makes 4097 deliveries. The bound of 5000 ends the loop if no limit takes
    // effect.
    for (; delivered < 5000 && resolutions.coordinator->connectionState() == State::connected; ++delivered) {
        // No question was ever asked under these ids, so resolutions of unknown requests count
        // towards the limit too.
        resolutions.transport().deliver(R"({"method":"serverRequest/resolved","params":{"threadId":")" + std::string(threadA) +
                                        R"(","requestId":)" + std::to_string(delivered) + "}}");
    }
    EXPECT_EQ(resolutions.coordinator->connectionState(), State::unavailable);
    EXPECT_EQ(delivered, 4097);
}

} // namespace torvel
