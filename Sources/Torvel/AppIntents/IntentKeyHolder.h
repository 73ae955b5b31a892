#pragma once

#include "TorvelCore/Intents/IntentKeyVault.h"
#include "TorvelCore/Support/Bytes.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace torvel {

// The intents' per-install key for this run: read (or made) once, off the main thread, by the
// first answer that finds a card, and kept in memory after. A read that outlasts its time limit
// gives a key for this run only, as does a computer without a Secret Service (logged once).
class IntentKeyHolder : public QObject {
    Q_OBJECT

public:
    using MakeVault = std::function<std::unique_ptr<IntentKeyVault>()>;

    static constexpr double readTimeLimitSeconds = 5;

    explicit IntentKeyHolder(MakeVault makeVault, double timeLimitSeconds = readTimeLimitSeconds,
                             QObject* parent = nullptr);
    // Over the desktop's Secret Service.
    static IntentKeyHolder& shared();

    // Calls `ready` with the key on the main thread: at once when it was read already, else when
    // the read ends or its time is up.
    void withSecret(std::function<void(const Bytes& secret)> ready);
    bool hasSecret() const { return secret.has_value(); }

private:
    void land(Bytes key, bool kept, std::uint64_t read);

    MakeVault makeVault;
    double timeLimit;
    std::optional<Bytes> secret;
    std::vector<std::function<void(const Bytes&)>> waiting;
    std::uint64_t readGeneration = 0;
    bool reading = false;
};

} // namespace torvel
