#pragma once

#include "Torvel/AppIntents/IntentRuns.h"
#include "Torvel/AppIntents/IntentStateCount.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace torvel {

// The intents on the session bus, for scripts and key bindings: count, list and open the agent
// sessions. Only callers of this user are answered; every method replies later, once the store,
// the key or the jump's settle wait is there. Nothing is ever activated: a call finds the app
// running or gets the bus's own "no such name".
class IntentsBusAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "es.mirelund.skerrow.Intents1")

public:
    static constexpr const char* serviceName = "es.mirelund.skerrow";
    static constexpr const char* objectPath = "/es/mirelund/skerrow/Intents";
    static constexpr const char* interfaceName = "es.mirelund.skerrow.Intents1";
    static constexpr const char* messageError = "es.mirelund.skerrow.Intents1.Error.Message";
    static constexpr const char* notReadyError = "es.mirelund.skerrow.Intents1.Error.NotReady";

    IntentsBusAdaptor(QDBusConnection bus, IntentRuns runs, QObject* parent = nullptr);
    // Claims the name and exports the object on `bus`; none when the bus is not there or another
    // copy holds the name.
    static std::unique_ptr<IntentsBusAdaptor> start(QDBusConnection bus, IntentRuns runs);

public Q_SLOTS:
    // "" asks for needsYou.
    qlonglong CountAgents(const QString& state, QString& sentence, QList<torvel::IntentStateCount>& others);
    // "" asks for every session.
    QList<QVariantMap> GetAgentSessions(const QString& state);
    QList<QVariantMap> Entities(const QStringList& ids);
    QList<QVariantMap> SuggestedEntities();
    void GoToAgentSession(const QString& id);
    // The sentence to say; empty after going to a session.
    QString GoToNextSessionThatNeedsMe();

private:
    // Whether the call may be answered; a refused one has had its error reply.
    bool admits();
    void replyError(const QDBusMessage& call, const IntentAnswerError& error);
    void replyEntities(const QDBusMessage& call, const IntentRuns::Answer<IntentRuns::Entities>& answer);

    QDBusConnection bus;
    IntentRuns runs;
};

} // namespace torvel
