#pragma once

#include "Support/LoopbackHTTPServer.h"

#include <atomic>
#include <string>

namespace torvel::testing {

// A loopback stand-in of the model API that Gemini CLI talks to: every streamed generation
// ("POST /v1beta/models/<model>:streamGenerateContent") gets one finished reply from the model
// it asked for, anything else a 404. Point Gemini CLI at it with GOOGLE_GEMINI_BASE_URL=`baseURL()`
// and any GEMINI_API_KEY, its settings choosing "gemini-api-key" as the way to sign in.
class GeminiAPIStandIn {
public:
    explicit GeminiAPIStandIn(std::string reply = "Done.") : reply(std::move(reply)) {}

    bool listening() const { return server.listening(); }
    std::string baseURL() const { return server.baseURL(); }
    int repliesServed() const { return served; }

private:
    using Server = LoopbackHTTPServer;

    Server::Response answer(const Server::Request& request) {
        constexpr std::string_view prefix = "POST /v1beta/models/";
        const std::size_t verb = request.head.find(":streamGenerateContent");
        if (!request.head.starts_with(prefix) || verb == std::string::npos) return Server::notFound();
        ++served;
        const std::string model = request.head.substr(prefix.size(), verb - prefix.size());
        return {"200 OK", "text/event-stream",
                R"(data: {"candidates":[{"content":{"parts":[{"text":")" + reply +
                    R"("}],"role":"model"},"finishReason":"STOP","index":0}],)"
                    R"("usageMetadata":{"promptTokenCount":3,"candidatesTokenCount":1,"totalTokenCount":4},"modelVersion":")" +
                    model + "\"}\r\n\r\n"};
    }

    std::string reply;
    std::atomic<int> served = 0;
    // Last, so that its thread stops before the rest of the stand-in goes.
    Server server{[this](const Server::Request& request) { return answer(request); }};
};

} // namespace torvel::testing
