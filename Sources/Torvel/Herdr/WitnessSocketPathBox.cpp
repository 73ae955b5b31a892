/*
 * Guards the captured environments with a mutex and finds the socket path from a copy of them.
 */
#include "Torvel/Herdr/WitnessSocketPathBox.h"

#include "TorvelCore/Jump/HerdrSocketDiscovery.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/TorvelHome.h"


namespace torvel {

WitnessSocketPathBox::WitnessSocketPathBox(Usable usable) : isUsable(std::move(usable)) {}

void WitnessSocketPathBox::replaceEnvironments(std::vector<Environment> environments) {
    std::lock_guard guard(lock);
    captured = std::move(environments);
}

std::vector<WitnessSocketPathBox::Environment> WitnessSocketPathBox::environments() const {
    std::lock_guard guard(lock);
    return captured;
}

std::optional<std::string> WitnessSocketPathBox::resolve() const {
    // The lock is released once the copy is made, so a slow discovery doesn't hold up
    // replaceEnvironments. With nothing captured, the session environment and the peers are both
    // empty.
    std::vector<Environment> copy = environments();
    Environment session;
    if (!copy.empty()) {
        session = std::move(copy.front());
        copy.erase(copy.begin());
    }
    return HerdrSocketDiscovery::resolve(session, copy, ProcessEnvironment::current(), TorvelHome::current().path, isUsable);
}

} // namespace torvel
