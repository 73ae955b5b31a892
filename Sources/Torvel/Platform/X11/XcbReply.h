#pragma once

#include <cstdlib>

namespace torvel {

// An xcb reply owned by its caller, who frees it with free(): freed when the holder goes.
template <typename Reply>
struct XcbReply {
    Reply* reply = nullptr;
    explicit XcbReply(Reply* reply) : reply(reply) {}
    XcbReply(const XcbReply&) = delete;
    XcbReply& operator=(const XcbReply&) = delete;
    ~XcbReply() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace torvel
