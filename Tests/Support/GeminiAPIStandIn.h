#pragma once

#include "Support/GenerationHold.h"
#include "Support/LoopbackHTTPServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A loopback stand-in of the model API that Gemini CLI talks to: every streamed generation
// ("POST /v1beta/models/<model>:streamGenerateContent") gets one finished reply from the model
// it asked for, anything else a 404. With tool calls set, each turn's model makes them in order,
// one per generation, before its reply: a generation that offers the next call's function gets
// that call, counted by the function responses since the user's prompt, so the agent runs each (or
// asks to) and comes back for the next. A generation that offers `complete_task` is one of a
// subagent's, which Gemini starts with a prompt of its own: it makes the subagent's calls so, if
// any are set. Point Gemini CLI at it with GOOGLE_GEMINI_BASE_URL=`baseURL()` and any
// GEMINI_API_KEY, its settings choosing "gemini-api-key" as the way to sign in.
//
// `holdNextGeneration` keeps the next streamed generation open, so that a test can interrupt the
// agent while its model is still answering: its first words (or nothing at all) go at once, the
// rest once `release()` is called; the agent's other requests are answered meanwhile.
class GeminiAPIStandIn {
public:
    struct ToolCall {
        std::string name;  // as the agent declares it in the request's tools
        nlohmann::json arguments = nlohmann::json::object();
    };

    explicit GeminiAPIStandIn(std::string reply = "Done.", std::vector<ToolCall> toolCalls = {},
                              std::vector<ToolCall> subagentToolCalls = {})
        : reply(std::move(reply)), toolCalls(std::move(toolCalls)), subagentToolCalls(std::move(subagentToolCalls)) {}

    bool listening() const { return server.listening(); }
    std::string baseURL() const { return server.baseURL(); }
    // Generations answered to the end; a held one counts once its rest has reached the agent.
    int repliesServed() const { return served; }
    int toolCallsServed() const { return callsServed; }

    // The next streamed generation only sends `firstWords` as a chunk of its own and waits, or, with
    // none, waits before sending anything; the one after is answered as usual again.
    void holdNextGeneration(std::optional<std::string> firstWords) { hold.holdNext(std::move(firstWords)); }
    // A generation is held open right now and the agent is still connected to it: with first words,
    // they have been sent.
    bool holding() const { return hold.holding(); }
    // Sends the rest of the held generation; a hold not yet taken by a generation is dropped.
    void release() { hold.release(); }

private:
    using Server = LoopbackHTTPServer;
    // Ordered, so that the chunks read as the API's own do.
    using JSON = nlohmann::ordered_json;

    Server::Response answer(const Server::Request& request) {
        constexpr std::string_view prefix = "POST /v1beta/models/";
        const std::size_t verb = request.head.find(":streamGenerateContent");
        if (!request.head.starts_with(prefix) || verb == std::string::npos) return Server::notFound();
        const std::string model = request.head.substr(prefix.size(), verb - prefix.size());
        const JSON body = JSON::parse(request.body, nullptr, false);
        const std::vector<ToolCall>& script = offersTool(body, subagentEndTool) ? subagentToolCalls : toolCalls;
        const std::size_t step = body.is_object() ? callsAnswered(body) : script.size();
        const ToolCall* next = step < script.size() ? &script[step] : nullptr;
        const bool call = next && offersTool(body, next->name);
        std::atomic<int>& counter = call ? callsServed : served;
        const JSON part = call ? JSON{{"functionCall", {{"name", next->name}, {"args", next->arguments}}}}
                               : JSON{{"text", reply}};
        const std::string last = chunk(part, model, true);
        const std::optional<GenerationHold::Taken> held = hold.take();
        if (!held) {
            ++counter;
            return {"200 OK", "text/event-stream", last};
        }
        Server::Response response{"200 OK", "text/event-stream", ""};
        if (held->firstWords) response.body = chunk({{"text", *held->firstWords}}, model, false);
        // An agent that hung up on the generation never had it: it counts as not served.
        response.hold = Server::Hold{.gate = held->gate,
                                     .rest = last,
                                     .beforeHead = !held->firstWords,
                                     .ended = [&counter](bool delivered) { if (delivered) ++counter; }};
        return response;
    }

    static bool offersTool(const JSON& body, std::string_view name) {
        if (!body.is_object()) return false;
        const auto tools = body.find("tools");
        if (tools == body.end() || !tools->is_array()) return false;
        for (const JSON& tool : *tools) {
            if (!tool.is_object()) continue;
            for (const char* key : {"functionDeclarations", "function_declarations"}) {
                const auto declarations = tool.find(key);
                if (declarations == tool.end() || !declarations->is_array()) continue;
                for (const JSON& declaration : *declarations) {
                    if (declaration.is_object() && declaration.value("name", JSON()) == std::string(name)) return true;
                }
            }
        }
        return false;
    }

    // The function responses the agent has sent back since the user's prompt: the contents after
    // the last one of the user's own, skipping the model's calls between them.
    static std::size_t callsAnswered(const JSON& body) {
        const auto contents = body.find("contents");
        if (contents == body.end() || !contents->is_array()) return 0;
        std::size_t answered = 0;
        for (auto content = contents->rbegin(); content != contents->rend(); ++content) {
            if (!content->is_object() || content->value("role", "") == "model") continue;
            if (!carriesFunctionResponse(*content)) break;
            ++answered;
        }
        return answered;
    }
    static bool carriesFunctionResponse(const JSON& content) {
        const auto parts = content.find("parts");
        if (parts == content.end() || !parts->is_array()) return false;
        for (const JSON& part : *parts) {
            if (part.is_object() && (part.contains("functionResponse") || part.contains("function_response"))) return true;
        }
        return false;
    }

    // One SSE event of the stream; only the last carries the finish reason.
    static std::string chunk(const JSON& part, const std::string& model, bool finished) {
        JSON candidate = {{"content", {{"parts", JSON::array({part})}, {"role", "model"}}}};
        if (finished) candidate["finishReason"] = "STOP";
        candidate["index"] = 0;
        const JSON data = {{"candidates", JSON::array({candidate})},
                           {"usageMetadata", {{"promptTokenCount", 3}, {"candidatesTokenCount", 1}, {"totalTokenCount", 4}}},
                           {"modelVersion", model}};
        return "data: " + data.dump() + "\r\n\r\n";
    }

    // Only a subagent is given the call that ends its work.
    static constexpr std::string_view subagentEndTool = "complete_task";

    const std::string reply;
    const std::vector<ToolCall> toolCalls;
    const std::vector<ToolCall> subagentToolCalls;
    std::atomic<int> served = 0;
    std::atomic<int> callsServed = 0;
    GenerationHold hold;
    // Last, so that its thread stops before the rest of the stand-in goes.
    Server server{[this](const Server::Request& request) { return answer(request); }};
};

} // namespace torvel::testing
