/*
 * Ties hot-key ids to handlers on top of a replaceable grab backend. Registering takes an id, asks
 * the backend for the grab and stores the handler only if it was granted. A press comes back from
 * the backend as that id and is queued on dispatchContext, so the handler runs from the event
 * loop. Where X11 cannot be opened, a refusing backend carries the failure text instead.
 */
#include "Torvel/HotKeys/GlobalHotKeyManager.h"

#include "TorvelCore/Log/Log.h"
#include "Torvel/Platform/X11/X11HotKeyBackend.h"

#include <QMetaObject>

#include <string>
#include <utility>

namespace torvel {
namespace {

const Log& hotKeyLog() {
    static const Log log("GlobalHotKey");
    return log;
}

// Stands in where no display offers global hot keys: every grab is refused.
class UnavailableHotKeyBackend final : public HotKeyBackend {
public:
    explicit UnavailableHotKeyBackend(std::string reason) : reason(std::move(reason)) {}

    bool isAvailable() const override { return false; }
    std::string unavailableReason() const override { return reason; }
    bool grab(std::uint32_t, std::uint16_t, std::uint64_t, int& status, std::string& failure) override {
        status = unavailableStatus;
        failure = reason;
        return false;
    }
    void ungrab(std::uint32_t) override {}
    void ungrabAll() override {}

private:
    std::string reason;
};

constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t controlFlag = 0x40000;

} // namespace

// The text X11HotKeyBackend::open leaves in failure becomes the refusing backend's reason, which
// later reaches the log.
std::unique_ptr<HotKeyBackend> GlobalHotKeyManager::systemBackend() {
    std::string failure;
    if (std::unique_ptr<X11HotKeyBackend> x11 = X11HotKeyBackend::open(std::nullopt, failure)) return x11;
    return std::make_unique<UnavailableHotKeyBackend>(failure);
}

GlobalHotKeyManager::GlobalHotKeyManager() : GlobalHotKeyManager(systemBackend()) {}

// The parameter hides the member and is empty after the move, so the callback is set through
// this->backend. It captures this, so the manager must stay at one address.
GlobalHotKeyManager::GlobalHotKeyManager(std::unique_ptr<HotKeyBackend> backend) : backend(std::move(backend)) {
    this->backend->setPressedCallback([this](std::uint32_t id) { pressed(id); });
}

GlobalHotKeyManager::~GlobalHotKeyManager() {
    unregisterAll();
}

bool GlobalHotKeyManager::registerHotKey(std::uint16_t keyCode, std::uint64_t modifiers, std::function<void()> handler) {
    // Spent even when the grab is refused.
    const std::uint32_t id = nextID++;
    // Keeps -1 for the log line when the backend is unavailable and grab is not called.
    int status = HotKeyBackend::unavailableStatus;
    std::string failure;
    bool granted = false;
    if (backend->isAvailable()) {
        granted = backend->grab(id, keyCode, modifiers, status, failure);
    } else {
        logUnavailableOnce();
    }
    if (!granted) {
        hotKeyLog().error("RegisterEventHotKey failed (status " + std::to_string(status) + ") for keyCode " +
                          std::to_string(keyCode));
        if (!failure.empty()) hotKeyLog().debug("hot key " + std::to_string(id) + " refused: " + failure);
        return false;
    }
    entries[id] = Entry{std::move(handler)};
    return true;
}

void GlobalHotKeyManager::unregisterAll() {
    // Grabs go first, then handlers. Presses already queued find no entry, and nextID is not
    // reset, so a new registration cannot inherit them.
    backend->ungrabAll();
    entries.clear();
}

// Command with Shift, 0x120000, gives 0x300.
std::uint32_t GlobalHotKeyManager::carbonModifiers(std::uint64_t from) {
    std::uint32_t carbon = 0;
    if (from & commandFlag) carbon |= 0x100;
    if (from & shiftFlag) carbon |= 0x200;
    if (from & optionFlag) carbon |= 0x800;
    if (from & controlFlag) carbon |= 0x1000;
    return carbon;
}

void GlobalHotKeyManager::pressed(std::uint32_t id) {
    // The handler runs as its own main-thread task, never inside the display's event dispatch;
    // the id is looked up then, so a hot key removed in between does nothing.
    QMetaObject::invokeMethod(
        &dispatchContext,
        [this, id] {
            auto found = entries.find(id);
            if (found == entries.end()) return;
            // A copy: the handler may rebuild the hot keys, which destroys its entry.
            const std::function<void()> handler = found->second.handler;
            if (handler) handler();
        },
        Qt::QueuedConnection);
}

// Failed registrations each log an error, but the reason for unavailability is logged once per
// manager.
void GlobalHotKeyManager::logUnavailableOnce() {
    if (unavailabilityLogged) return;
    unavailabilityLogged = true;
    hotKeyLog().info("global hot keys unavailable: " + backend->unavailableReason());
}

} // namespace torvel
