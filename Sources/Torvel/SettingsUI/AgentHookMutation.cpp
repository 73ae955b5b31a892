/*
 * Wraps the hook write gate in a Qt object, so that views can follow it through one changed
 * signal. A writer calls begin, works only if that returns true, and calls release at the end.
 */
#include "Torvel/SettingsUI/AgentHookMutation.h"

#include <QCoreApplication>

namespace torvel {

AgentHookMutation::AgentHookMutation(QObject* parent) : QObject(parent) {}

AgentHookMutation& AgentHookMutation::shared() {
    static AgentHookMutation* const instance = [] {
        auto* created = new AgentHookMutation();
        // The first caller may be on another thread, so the object is moved to the application's
        // thread. Without an application it stays where it was created.
        if (auto* application = QCoreApplication::instance()) created->moveToThread(application->thread());
        return created;
    }();
    return *instance;
}

QString AgentHookMutation::writingSourceText() const {
    return QString::fromStdString(gate.writingSource().value_or(std::string()));
}

QVariantMap AgentHookMutation::failureTexts() const {
    QVariantMap failures;
    for (const auto& [source, key] : gate.failures()) failures.insert(QString::fromStdString(source), QString::fromStdString(key));
    return failures;
}

bool AgentHookMutation::begin(const std::optional<std::string>& source) {
    // A refused begin emits nothing and leaves its caller with no write to release.
    if (!gate.begin(source)) return false;
    Q_EMIT changed();
    return true;
}

void AgentHookMutation::release() {
    gate.release();
    Q_EMIT changed();
}

void AgentHookMutation::recordFailure(const std::string& source, std::string key) {
    gate.recordFailure(source, std::move(key));
    Q_EMIT changed();
}

void AgentHookMutation::clearFailures(const std::vector<std::string>& sources) {
    gate.clearFailures(sources);
    Q_EMIT changed();
}

} // namespace torvel
