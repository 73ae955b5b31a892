#pragma once

#include "Support/LoopbackHTTPServer.h"

#include <atomic>
#include <string>

namespace torvel::testing {

// A loopback stand-in of the model API that Claude Code talks to: every POST to "/v1/messages"
// gets one finished assistant reply (streamed when the request asks for a stream), anything else
// a 404. Point Claude Code at it with ANTHROPIC_BASE_URL=`baseURL()`.
class ClaudeAPIStandIn {
public:
    explicit ClaudeAPIStandIn(std::string reply = "Done.") : reply(std::move(reply)) {}

    bool listening() const { return server.listening(); }
    std::string baseURL() const { return server.baseURL(); }
    int messagesServed() const { return served; }

private:
    using Server = LoopbackHTTPServer;

    Server::Response answer(const Server::Request& request) {
        if (!request.head.starts_with("POST /v1/messages") || request.head.starts_with("POST /v1/messages/")) {
            return Server::notFound();
        }
        ++served;
        const std::string model = quotedMember(request.body, "model");
        const std::string message = R"({"id":"msg_1","type":"message","role":"assistant","model":")" + model + "\",";
        const std::string usage = R"("usage":{"input_tokens":1,"output_tokens":1})";
        if (request.body.find("\"stream\":true") == std::string::npos) {
            return {"200 OK", "application/json",
                    message + R"("content":[{"type":"text","text":")" + reply + R"("}],"stop_reason":"end_turn","stop_sequence":null,)" +
                        usage + "}"};
        }
        const auto event = [](const char* name, const std::string& data) {
            return std::string("event: ") + name + "\ndata: " + data + "\n\n";
        };
        return {"200 OK", "text/event-stream",
                event("message_start", R"({"type":"message_start","message":)" + message +
                                           R"("content":[],"stop_reason":null,"stop_sequence":null,)" + usage + "}}") +
                    event("content_block_start", R"({"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})") +
                    event("content_block_delta",
                          R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + reply + "\"}}") +
                    event("content_block_stop", R"({"type":"content_block_stop","index":0})") +
                    event("message_delta",
                          R"({"type":"message_delta","delta":{"stop_reason":"end_turn","stop_sequence":null},"usage":{"output_tokens":2}})") +
                    event("message_stop", R"({"type":"message_stop"})")};
    }

    // The text of the first `"key":"..."` in a JSON body, unescaped only as far as a model name needs.
    static std::string quotedMember(const std::string& body, const std::string& key) {
        const std::string marker = "\"" + key + "\":\"";
        const std::size_t at = body.find(marker);
        if (at == std::string::npos) return "model";
        const std::size_t start = at + marker.size();
        return body.substr(start, body.find('"', start) - start);
    }

    std::string reply;
    std::atomic<int> served = 0;
    // Last, so that its thread stops before the rest of the stand-in goes.
    Server server{[this](const Server::Request& request) { return answer(request); }};
};

} // namespace torvel::testing
