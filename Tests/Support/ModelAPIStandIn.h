#pragma once

#include "Support/GenerationHold.h"
#include "Support/LoopbackHTTPServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel::testing {

// A loopback stand-in of the model APIs the agents talk to, in the three forms they speak:
// Anthropic's messages ("POST …/v1/messages"), OpenAI's chat completions ("POST …/chat/completions")
// and OpenAI's responses ("POST …/responses"), streamed where the request asks for a stream, and a
// model list ("GET …/models"). Every turn ends with `reply`. With a tool call set, a request that
// offers that tool and does not already carry the tool's result gets the call instead, so the agent
// runs the tool (or asks to) and comes back with its result for the reply; requests that offer no
// such tool (titles) get the reply, and a request whose latest user message asks for a compaction's
// summary (for a `<summary>` block, or in Codex's own words) gets `summary` in one, whatever tools it
// offers. A turn may make several calls in order instead (`answerEachTurnFromNow`). Point the
// agent's base URL at `baseURL()` (with "/v1" where it wants it); any API key will do.
//
// `holdNextGeneration` keeps the next streamed generation open, in all three forms, so that a test
// can interrupt the agent while its model is still answering: its first words (or not a byte) go at
// once, the rest once `release()` is called; the agent's other requests are answered meanwhile.
class ModelAPIStandIn {
public:
    struct ToolCall {
        std::string name;        // as the agent offers it in the request's tools
        nlohmann::json arguments = nlohmann::json::object();
        // The prompt tokens the call's answer reports as read from the cache, in the messages and
        // responses forms: near the agent's context window, or past its limit, it compacts before it
        // goes on.
        std::optional<int> cachedTokens = std::nullopt;
        // Made only once: an agent that compacted its conversation no longer carries the call's
        // result, and would be given the call again.
        bool once = false;
        // Made only in a request whose user messages since the model last answered hold this text,
        // in any turn of the conversation: the calls of one conversation (a subagent's) can then
        // differ from another's (its parent's), and the same call can come again in a later turn.
        std::optional<std::string> whenAsked = std::nullopt;
        // Where the arguments depend on the request (a path the agent names in it), they are made
        // from its JSON body instead of `arguments`.
        std::function<nlohmann::json(const nlohmann::json& request)> argumentsFromRequest = nullptr;
        // In the chat completions form, the call's id, where a later turn makes a call again: only
        // a result of this id counts as the call's, so the results of earlier turns' calls, which
        // the conversation still carries, do not stand for it.
        std::optional<std::string> id = std::nullopt;
    };

    static constexpr std::string_view summary = "The stand-in's summary of the conversation.";

    explicit ModelAPIStandIn(std::string reply = "Done.", std::optional<ToolCall> toolCall = std::nullopt)
        : reply(std::move(reply)) {
        if (toolCall) toolCalls.push_back(std::move(*toolCall));
    }

    bool listening() const { return server.listening(); }
    std::string baseURL() const { return server.baseURL(); }
    // Turns answered to the end; a held one counts once its rest has reached the agent.
    int repliesServed() const { return served; }
    int toolCallsServed() const { return callsServed; }

    // The next streamed generation only sends `firstWords` as the start of its text and waits, or,
    // with none, waits before sending anything; the one after is answered as usual again. What
    // follows the first words is the turn's usual end (the reply, or the tool call after them).
    void holdNextGeneration(std::optional<std::string> firstWords) {
        holdsReplyOnly = false;
        holdOnlyWhenAsked(std::nullopt);
        hold.holdNext(std::move(firstWords));
    }
    // As `holdNextGeneration`, for the next generation that ends a turn with the reply: tool calls,
    // summaries and requests that offer no tools (titles) are answered meanwhile.
    void holdNextReply(std::optional<std::string> firstWords) {
        holdsReplyOnly = true;
        holdOnlyWhenAsked(std::nullopt);
        hold.holdNext(std::move(firstWords));
    }
    // As `holdNextReply`, before any byte, for the next such generation whose user messages since
    // the model last answered hold `text`: one conversation's reply is held while another's (a
    // subagent's) goes.
    void holdNextReplyWhenAsked(std::string text) {
        holdsReplyOnly = true;
        holdOnlyWhenAsked(std::move(text));
        hold.holdNext(std::nullopt);
    }
    // A generation is held open right now and the agent is still connected to it: with first words,
    // they have been sent.
    bool holding() const { return hold.holding(); }
    // Sends the rest of the held generation; a hold not yet taken by a generation is dropped.
    void release() { hold.release(); }
    // From now on turns end with this reply, after this tool call where one is given, as the
    // constructor's would.
    void answerFromNow(std::string nextReply, std::optional<ToolCall> nextToolCall) {
        std::vector<ToolCall> calls;
        if (nextToolCall) calls.push_back(std::move(*nextToolCall));
        answerWithCallsFromNow(std::move(nextReply), std::move(calls));
    }
    // As `answerFromNow`, with several calls: a request gets the first of them that it is to get.
    void answerWithCallsFromNow(std::string nextReply, std::vector<ToolCall> nextToolCalls) {
        std::lock_guard lock(mutex);
        reply = std::move(nextReply);
        toolCalls = std::move(nextToolCalls);
        callsEachTurn.clear();
    }
    // From now on each turn makes these calls one after the other before it ends with the reply: a
    // request gets the call after the last one whose result its turn carries (counted from the
    // user's latest prompt), where it offers that tool, and the reply once all have their results.
    void answerEachTurnFromNow(std::string nextReply, std::vector<ToolCall> callsInOrder) {
        std::lock_guard lock(mutex);
        reply = std::move(nextReply);
        toolCalls.clear();
        callsEachTurn = std::move(callsInOrder);
    }
    // The JSON bodies of the generations asked for so far, in order.
    std::vector<nlohmann::json> requests() const {
        std::lock_guard lock(mutex);
        return bodies;
    }

private:
    using Server = LoopbackHTTPServer;
    using JSON = nlohmann::json;
    enum class Wire { anthropic, chat, responses };

    Server::Response answer(const Server::Request& request) {
        const std::string line = request.head.substr(0, request.head.find("\r\n"));
        const std::string path = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        const std::string route = path.substr(0, path.find('?'));
        if (line.starts_with("GET ") && route.ends_with("/models")) return modelList();
        if (!line.starts_with("POST ")) return Server::notFound();
        std::optional<Wire> wire;
        if (route.ends_with("/v1/messages")) wire = Wire::anthropic;
        else if (route.ends_with("/chat/completions")) wire = Wire::chat;
        else if (route.ends_with("/responses")) wire = Wire::responses;
        if (!wire) return Server::notFound();
        JSON body = JSON::parse(request.body, nullptr, false);
        if (!body.is_object()) return {"400 Bad Request", "application/json", R"({"error":{"message":"not JSON"}})"};
        std::vector<ToolCall> calls;
        std::string said;
        std::optional<std::string> holdWhen;
        std::optional<ToolCall> inTurn;
        std::size_t number = 0;
        {
            std::lock_guard lock(mutex);
            bodies.push_back(body);
            number = bodies.size();
            calls = toolCalls;
            said = reply;
            holdWhen = holdsWhenAsked;
            const std::size_t made = toolResultsOfTurn(body, *wire);
            if (made < callsEachTurn.size()) inTurn = callsEachTurn[made];
        }
        const std::string model = text(body, "model", "model");
        const bool stream = body.contains("stream") && body["stream"] == true;
        const std::optional<std::string> summaryAnswer = summaryAsked(body, *wire);
        const bool summarizing = summaryAnswer.has_value();
        std::optional<ToolCall> offered;
        // A turn's calls in order, where they are set, else the first of the others it is to get.
        if (inTurn) {
            if (!summarizing && !(inTurn->once && callsServed > 0) && offersTool(body, *wire, inTurn->name)) {
                offered = std::move(inTurn);
            }
        }
        for (ToolCall& candidate : calls) {
            if (summarizing || (candidate.once && callsServed > 0) || !offersTool(body, *wire, candidate.name)) continue;
            const bool answered = candidate.whenAsked ? !askedSinceLastAnswer(body, *wire, *candidate.whenAsked)
                                                      : carriesToolResult(body, *wire, candidate.id);
            if (answered) continue;
            offered = std::move(candidate);
            break;
        }
        if (offered && offered->argumentsFromRequest) offered->arguments = offered->argumentsFromRequest(body);
        const bool call = offered.has_value();
        std::atomic<int>& counter = call ? callsServed : served;
        const bool endsTurn = !call && !summarizing && body.contains("tools") && !body["tools"].empty();
        const bool holdable = stream && (endsTurn || !holdsReplyOnly) &&
                              (!holdWhen || askedSinceLastAnswer(body, *wire, *holdWhen));
        const std::optional<GenerationHold::Taken> held = holdable ? hold.take() : std::nullopt;
        const std::optional<std::string> firstWords = held ? held->firstWords : std::nullopt;
        if (summaryAnswer) said = *summaryAnswer;
        Server::Response response = Server::notFound();
        switch (*wire) {
        case Wire::anthropic: response = anthropic(model, number, stream, said, offered, firstWords); break;
        case Wire::chat: response = chat(model, stream, said, offered, firstWords); break;
        case Wire::responses: response = responses(model, stream, said, offered, firstWords); break;
        }
        if (!held) {
            ++counter;
            return response;
        }
        // Without first words the whole stream waits; with them, what follows them does.
        if (!response.hold) response.hold = Server::Hold{.beforeHead = true};
        response.hold->gate = held->gate;
        // An agent that hung up on the generation never had it: it counts as not served.
        response.hold->ended = [&counter](bool delivered) { if (delivered) ++counter; };
        return response;
    }

    // A streamed answer held after its first words: the events so far are the body, those after
    // them the hold's rest.
    static void holdAfterFirstWords(Server::Response& response, std::string rest) {
        response.hold = Server::Hold{.rest = std::move(rest)};
    }

    // A member's text, or `otherwise` where it is missing or not text: an agent's odd request must
    // get an answer, never end the test's process.
    static std::string text(const JSON& object, const char* key, const std::string& otherwise = "") {
        const auto found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : otherwise;
    }

    static bool offersTool(const JSON& body, Wire wire, const std::string& wanted) {
        const auto tools = body.find("tools");
        if (tools == body.end() || !tools->is_array()) return false;
        for (const JSON& tool : *tools) {
            if (!tool.is_object()) continue;
            std::string name = text(tool, "name");
            if (wire == Wire::chat && tool.contains("function") && tool["function"].is_object()) {
                name = text(tool["function"], "name");
            }
            if (name == wanted) return true;
        }
        return false;
    }

    static bool carriesToolResult(const JSON& body, Wire wire, const std::optional<std::string>& callId) {
        const auto items = body.find(wire == Wire::responses ? "input" : "messages");
        if (items == body.end() || !items->is_array()) return false;
        for (const JSON& item : *items) {
            if (!item.is_object()) continue;
            if (wire == Wire::responses && text(item, "type") == "function_call_output") return true;
            if (wire == Wire::chat && text(item, "role") == "tool" && (!callId || text(item, "tool_call_id") == *callId)) {
                return true;
            }
            if (wire == Wire::anthropic && item.contains("content") && item["content"].is_array()) {
                for (const JSON& block : item["content"]) {
                    if (block.is_object() && text(block, "type") == "tool_result") return true;
                }
            }
        }
        return false;
    }

    // The text of the latest user message, in any of the three forms.
    static std::string latestUserText(const JSON& body, Wire wire) {
        const auto items = body.find(wire == Wire::responses ? "input" : "messages");
        if (items == body.end() || !items->is_array()) return "";
        for (auto item = items->rbegin(); item != items->rend(); ++item) {
            if (!item->is_object() || text(*item, "role") != "user") continue;
            const auto content = item->find("content");
            if (content == item->end()) return "";
            if (content->is_string()) return content->get<std::string>();
            std::string said;
            if (content->is_array()) {
                for (const JSON& block : *content) {
                    if (block.is_object()) said += text(block, "text");
                }
            }
            return said;
        }
        return "";
    }

    // The tool results a request carries since the user's latest prompt, in any of the three forms.
    static std::size_t toolResultsOfTurn(const JSON& body, Wire wire) {
        const auto items = body.find(wire == Wire::responses ? "input" : "messages");
        if (items == body.end() || !items->is_array()) return 0;
        std::size_t results = 0;
        for (const JSON& item : *items) {
            if (!item.is_object()) continue;
            std::size_t carried = 0;
            if (wire == Wire::responses && text(item, "type") == "function_call_output") carried = 1;
            if (wire == Wire::chat && text(item, "role") == "tool") carried = 1;
            if (wire == Wire::anthropic && item.contains("content") && item["content"].is_array()) {
                for (const JSON& block : item["content"]) {
                    if (block.is_object() && text(block, "type") == "tool_result") ++carried;
                }
            }
            if (carried == 0 && text(item, "role") == "user") results = 0;
            results += carried;
        }
        return results;
    }

    void holdOnlyWhenAsked(std::optional<std::string> text) {
        std::lock_guard lock(mutex);
        holdsWhenAsked = std::move(text);
    }

    // The user messages after the model's latest answer hold `text` (in the chat and messages forms).
    static bool askedSinceLastAnswer(const JSON& body, Wire wire, const std::string& text) {
        const auto items = body.find(wire == Wire::responses ? "input" : "messages");
        if (items == body.end() || !items->is_array()) return false;
        for (auto item = items->rbegin(); item != items->rend(); ++item) {
            if (!item->is_object()) continue;
            const std::string role = ModelAPIStandIn::text(*item, "role");
            if (role == "assistant") return false;
            if (role == "user" && item->contains("content") && (*item)["content"].dump().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The answer to a request for a compaction's summary, none for any other: Codex takes the answer
    // as it stands (and its next request quotes it), Claude Code asks for a `<summary>` block.
    static std::optional<std::string> summaryAsked(const JSON& body, Wire wire) {
        const std::string asked = latestUserText(body, wire);
        if (asked.find("CONTEXT CHECKPOINT COMPACTION") != std::string::npos) return std::string(summary);
        // A background task's report carries a `<summary>` of its own.
        if (asked.find("<summary>") != std::string::npos && asked.find("<task-notification>") == std::string::npos) {
            return "<summary>" + std::string(summary) + "</summary>";
        }
        return std::nullopt;
    }

    static std::string sse(const JSON& data, const char* event = nullptr) {
        return (event ? std::string("event: ") + event + "\n" : std::string()) + "data: " + data.dump() + "\n\n";
    }

    static JSON usage(Wire wire) {
        if (wire == Wire::anthropic) return {{"input_tokens", 3}, {"output_tokens", 2}};
        if (wire == Wire::chat) return {{"prompt_tokens", 3}, {"completion_tokens", 2}, {"total_tokens", 5}};
        return {{"input_tokens", 3}, {"output_tokens", 2}, {"total_tokens", 5}};
    }

    Server::Response modelList() const {
        return {"200 OK", "application/json",
                JSON{{"object", "list"}, {"data", JSON::array({{{"id", "model"}, {"object", "model"}, {"owned_by", "test"}}})}}.dump()};
    }

    // Each answer has an id of its own: Claude Code takes the blocks of one id for one message.
    static Server::Response anthropic(const std::string& model, std::size_t number, bool stream, const std::string& words,
                                      const std::optional<ToolCall>& call, const std::optional<std::string>& firstWords) {
        const std::string id = std::to_string(number);
        const JSON block = call ? JSON{{"type", "tool_use"}, {"id", "toolu_" + id}, {"name", call->name}, {"input", call->arguments}}
                                : JSON{{"type", "text"}, {"text", words}};
        const std::string stop = call ? "tool_use" : "end_turn";
        JSON message = {{"id", "msg_" + id}, {"type", "message"}, {"role", "assistant"}, {"model", model},
                        {"stop_sequence", nullptr}, {"usage", usage(Wire::anthropic)}};
        if (call && call->cachedTokens) message["usage"]["cache_read_input_tokens"] = *call->cachedTokens;
        if (!stream) {
            message["content"] = JSON::array({block});
            message["stop_reason"] = stop;
            return {"200 OK", "application/json", message.dump()};
        }
        message["content"] = JSON::array();
        message["stop_reason"] = nullptr;
        Server::Response response{"200 OK", "text/event-stream", sse({{"type", "message_start"}, {"message", message}}, "message_start")};
        std::string rest;
        std::string* events = &response.body;
        const auto delta = [&events](int at, JSON content) {
            *events += sse({{"type", "content_block_delta"}, {"index", at}, {"delta", std::move(content)}}, "content_block_delta");
        };
        const auto start = [&events](int at, JSON opening) {
            *events += sse({{"type", "content_block_start"}, {"index", at}, {"content_block", std::move(opening)}}, "content_block_start");
        };
        const auto stopBlock = [&events](int at) {
            *events += sse({{"type", "content_block_stop"}, {"index", at}}, "content_block_stop");
        };
        int index = 0;
        if (!call || firstWords) {
            start(index, {{"type", "text"}, {"text", ""}});
            if (firstWords) {
                delta(index, {{"type", "text_delta"}, {"text", *firstWords}});
                events = &rest;
            }
            if (!call) delta(index, {{"type", "text_delta"}, {"text", words}});
            stopBlock(index++);
        }
        if (call) {
            JSON opening = block;
            opening["input"] = JSON::object();
            start(index, opening);
            delta(index, {{"type", "input_json_delta"}, {"partial_json", call->arguments.dump()}});
            stopBlock(index);
        }
        *events += sse({{"type", "message_delta"}, {"delta", {{"stop_reason", stop}, {"stop_sequence", nullptr}}},
                        {"usage", {{"output_tokens", 2}}}},
                       "message_delta") +
                   sse({{"type", "message_stop"}}, "message_stop");
        if (firstWords) holdAfterFirstWords(response, std::move(rest));
        return response;
    }

    static Server::Response chat(const std::string& model, bool stream, const std::string& words, const std::optional<ToolCall>& call,
                                 const std::optional<std::string>& firstWords) {
        const JSON calls = call ? JSON::array({{{"index", 0}, {"id", call->id.value_or("call_1")}, {"type", "function"},
                                                {"function", {{"name", call->name}, {"arguments", call->arguments.dump()}}}}})
                                : JSON();
        const std::string finish = call ? "tool_calls" : "stop";
        const JSON base = {{"id", "chatcmpl-1"}, {"created", 1767225600}, {"model", model}};
        if (!stream) {
            JSON message = {{"role", "assistant"}, {"content", call ? JSON() : JSON(words)}};
            if (call) message["tool_calls"] = calls;
            JSON body = base;
            body["object"] = "chat.completion";
            body["choices"] = JSON::array({{{"index", 0}, {"message", message}, {"finish_reason", finish}}});
            body["usage"] = usage(Wire::chat);
            return {"200 OK", "application/json", body.dump()};
        }
        const auto chunk = [&base](JSON delta, JSON finishReason) {
            JSON body = base;
            body["object"] = "chat.completion.chunk";
            body["choices"] = JSON::array({{{"index", 0}, {"delta", std::move(delta)}, {"finish_reason", std::move(finishReason)}}});
            return body;
        };
        JSON first = {{"role", "assistant"}};
        JSON after = JSON::object();
        if (firstWords) first["content"] = *firstWords;
        JSON& ending = firstWords ? after : first;
        if (call) ending["tool_calls"] = calls; else ending["content"] = words;
        JSON last = chunk(JSON::object(), finish);
        last["usage"] = usage(Wire::chat);
        const std::string end = sse(last) + "data: [DONE]\n\n";
        if (!firstWords) return {"200 OK", "text/event-stream", sse(chunk(first, nullptr)) + end};
        Server::Response response{"200 OK", "text/event-stream", sse(chunk(first, nullptr))};
        holdAfterFirstWords(response, sse(chunk(after, nullptr)) + end);
        return response;
    }

    static Server::Response responses(const std::string& model, bool stream, const std::string& words,
                                      const std::optional<ToolCall>& call, const std::optional<std::string>& firstWords) {
        // First words come as a message of their own before the tool call.
        const bool message = !call || firstWords;
        const std::string said = firstWords.value_or("") + (call ? "" : words);
        const JSON messageItem = {{"type", "message"}, {"id", "msg_1"}, {"role", "assistant"}, {"status", "completed"},
                                  {"content", JSON::array({{{"type", "output_text"}, {"text", said}, {"annotations", JSON::array()}}})}};
        const JSON callItem = call ? JSON{{"type", "function_call"}, {"id", "fc_1"}, {"call_id", "call_1"}, {"name", call->name},
                                          {"arguments", call->arguments.dump()}, {"status", "completed"}}
                                   : JSON();
        JSON output = JSON::array();
        if (message) output.push_back(messageItem);
        if (call) output.push_back(callItem);
        JSON response = {{"id", "resp_1"}, {"object", "response"}, {"created_at", 1767225600}, {"model", model},
                         {"status", "completed"}, {"output", output}, {"usage", usage(Wire::responses)}};
        if (call && call->cachedTokens) {
            JSON& used = response["usage"];
            used["input_tokens"] = used["input_tokens"].get<int>() + *call->cachedTokens;
            used["input_tokens_details"] = {{"cached_tokens", *call->cachedTokens}};
            used["total_tokens"] = used["input_tokens"].get<int>() + used["output_tokens"].get<int>();
        }
        if (!stream) return {"200 OK", "application/json", response.dump()};
        JSON started = response;
        started["status"] = "in_progress";
        started["output"] = JSON::array();
        Server::Response streamed{
            "200 OK", "text/event-stream",
            sse({{"type", "response.created"}, {"sequence_number", 0}, {"response", started}}, "response.created") +
                sse({{"type", "response.in_progress"}, {"sequence_number", 1}, {"response", started}}, "response.in_progress")};
        std::string rest;
        std::string* events = &streamed.body;
        int sequence = 2;
        const auto next = [&sequence, &events](JSON event) {
            event["sequence_number"] = sequence++;
            const std::string type = event["type"];
            *events += sse(event, type.c_str());
        };
        int index = 0;
        if (message) {
            JSON opening = messageItem;
            opening["status"] = "in_progress";
            opening["content"] = JSON::array();
            const JSON part = {{"type", "output_text"}, {"text", ""}, {"annotations", JSON::array()}};
            const auto delta = [&](const std::string& text) {
                next({{"type", "response.output_text.delta"}, {"output_index", index}, {"item_id", "msg_1"}, {"content_index", 0},
                      {"delta", text}});
            };
            next({{"type", "response.output_item.added"}, {"output_index", index}, {"item", opening}});
            next({{"type", "response.content_part.added"}, {"output_index", index}, {"item_id", "msg_1"}, {"content_index", 0},
                  {"part", part}});
            if (firstWords) {
                delta(*firstWords);
                events = &rest;
            }
            if (!call) delta(words);
            next({{"type", "response.output_text.done"}, {"output_index", index}, {"item_id", "msg_1"}, {"content_index", 0},
                  {"text", said}});
            JSON done = part;
            done["text"] = said;
            next({{"type", "response.content_part.done"}, {"output_index", index}, {"item_id", "msg_1"}, {"content_index", 0},
                  {"part", done}});
            next({{"type", "response.output_item.done"}, {"output_index", index++}, {"item", messageItem}});
        }
        if (call) {
            JSON opening = callItem;
            opening["status"] = "in_progress";
            opening["arguments"] = "";
            next({{"type", "response.output_item.added"}, {"output_index", index}, {"item", opening}});
            next({{"type", "response.function_call_arguments.delta"}, {"output_index", index}, {"item_id", "fc_1"},
                  {"delta", callItem["arguments"]}});
            next({{"type", "response.function_call_arguments.done"}, {"output_index", index}, {"item_id", "fc_1"},
                  {"arguments", callItem["arguments"]}});
            next({{"type", "response.output_item.done"}, {"output_index", index}, {"item", callItem}});
        }
        next({{"type", "response.completed"}, {"response", response}});
        if (firstWords) holdAfterFirstWords(streamed, std::move(rest));
        return streamed;
    }

    std::string reply;
    std::vector<ToolCall> toolCalls;
    std::vector<ToolCall> callsEachTurn;
    std::atomic<int> served = 0;
    std::atomic<int> callsServed = 0;
    std::atomic<bool> holdsReplyOnly = false;
    std::optional<std::string> holdsWhenAsked;
    mutable std::mutex mutex;
    std::vector<nlohmann::json> bodies;
    GenerationHold hold;
    // Last, so that its thread stops before the rest of the stand-in goes.
    Server server{[this](const Server::Request& request) { return answer(request); }};
};

} // namespace torvel::testing
