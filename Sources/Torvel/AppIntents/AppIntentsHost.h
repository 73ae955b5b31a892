#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace torvel {

class AppState;

// Hands the intents the central store. A call that arrives while the app is still launching
// waits for the launch to finish and one more turn of the event loop; one that finds no store
// after that gets none, which the intents answer as "not ready". Main thread.
class AppIntentsHost : public QObject {
    Q_OBJECT

public:
    using StoreLookup = std::function<AppState*()>;

    // The store the settings window holds; the app delegate sets it early in the launch.
    explicit AppIntentsHost(StoreLookup store, QObject* parent = nullptr);
    static AppIntentsHost& shared();

    void appState(std::function<void(AppState* store)> ready);
    // The app delegate's launch has returned.
    void launchFinished();
    bool hasLaunched() const { return launched; }

private:
    // Calls `then` once the launch has finished and the loop has turned once more.
    void waitForTheLaunchOnce(std::function<void()> then);

    StoreLookup store;
    bool launched = false;
    std::vector<std::function<void()>> waiting;
};

} // namespace torvel
