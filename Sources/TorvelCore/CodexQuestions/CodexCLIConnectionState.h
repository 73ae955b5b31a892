#pragma once

namespace torvel {

// Where the question coordinator's connection to the control socket stands; the settings row
// that switches the feature on shows it.
enum class CodexCLIConnectionState {
    disconnected,   // no connection: at first, after a disconnect, and as each attempt begins
    connecting,     // a transport was made and asked to connect; the handshake has not finished
    connected,      // the handshake is done: only now are questions accepted
    unavailable,    // the socket closed, the handshake failed or a safety limit was passed
};

} // namespace torvel
