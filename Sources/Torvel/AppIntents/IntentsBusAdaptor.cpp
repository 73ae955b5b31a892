/*
 * Offers IntentRuns on the session bus. Each slot checks its caller with admits, marks its reply
 * as delayed, starts the run with a copy of the call message and returns a placeholder that is not
 * sent; the run's callback builds the real reply or error from that copy. The callbacks hold the
 * adaptor through a QPointer, so a run that ends after the adaptor is gone sends nothing. start
 * makes the object, exports it and claims the name, and gives null if it cannot do so.
 */
#include "Torvel/AppIntents/IntentsBusAdaptor.h"
#include "Torvel/AppIntents/IntentsService.h"

#include "Torvel/Platform/SessionBus.h"
#include "TorvelCore/Log/Log.h"

#include <QDBusMessage>
#include <QPointer>
#include <QVariant>

#include <unistd.h>

namespace torvel {

namespace {

const Log& log() {
    static const Log logger("AppIntents");
    return logger;
}

QList<QVariantMap> variantMaps(const IntentRuns::Entities& entities) {
    QList<QVariantMap> maps;
    for (const AgentSessionEntity& entity : entities) maps.push_back(entity.toVariantMap());
    return maps;
}

// The five raw states; "" is the method's default, none is no state at all.
std::optional<std::optional<IntentSessionState>> parsedState(const QString& state, bool emptyIsAll) {
    // The outer optional says whether the text was valid, the inner one which state it names. For
    // a list, "" gives a valid result with no state, meaning all sessions; for a count it gives
    // needsYou; "foo" gives an empty outer optional.
    if (state.isEmpty()) {
        return emptyIsAll ? std::optional<IntentSessionState>() : std::optional(IntentSessionState::needsYou);
    }
    const std::optional<IntentSessionState> parsed = fromRaw<IntentSessionState>(state.toStdString());
    if (!parsed) return std::nullopt;
    return std::optional<IntentSessionState>(parsed);
}

QString invalidStateSentence(const QString& state) {
    return QString("No such state \"%1\": needsYou, reminder, working, pending or done").arg(state);
}

} // namespace

IntentsBusAdaptor::IntentsBusAdaptor(QDBusConnection bus, IntentRuns runs, QObject* parent)
    : QObject(parent), bus(std::move(bus)), runs(std::move(runs)) {
    // Has to come before start exports the object, since Qt D-Bus can only offer slots whose
    // argument types it knows.
    registerIntentBusTypes();
}

std::unique_ptr<IntentsBusAdaptor> IntentsBusAdaptor::start(QDBusConnection bus, IntentRuns runs) {
    if (!bus.isConnected()) {
        log().info("🔌 no session bus: the intents are not offered");
        return nullptr;
    }
    auto adaptor = std::make_unique<IntentsBusAdaptor>(bus, std::move(runs));
    // Exported before the name is claimed, so a caller that finds the name also finds the object
    // behind it.
    if (!bus.registerObject(objectPath, adaptor.get(), QDBusConnection::ExportAllSlots)) {
        log().error("🔌 the intents object could not be exported");
        return nullptr;
    }
    switch (SessionBus::claimName(bus, serviceName)) {
    case SessionBus::NameClaim::claimed: return adaptor;
    case SessionBus::NameClaim::taken: log().info("🔌 another process holds es.mirelund.skerrow"); break;
    case SessionBus::NameClaim::unavailable: log().error("🔌 the bus refused es.mirelund.skerrow"); break;
    }
    // Without the name the object is of no use to callers, so it is taken off the bus before the
    // adaptor is destroyed on return.
    bus.unregisterObject(objectPath);
    return nullptr;
}

std::unique_ptr<QObject> startIntentsService() {
    return IntentsBusAdaptor::start(SessionBus::connection(),
                                    IntentRuns(AppIntentsHost::shared(), IntentKeyHolder::shared()));
}

bool IntentsBusAdaptor::admits() {
    const std::optional<uid_t> caller = SessionBus::senderUser(bus, message());
    // A caller whose user cannot be determined is refused, just like another user.
    if (caller && *caller == ::getuid()) return true;
    // This is already the reply to the call, so the slot must return at once; the value it returns
    // then is not sent.
    sendErrorReply(QDBusError::AccessDenied, "Only this user's programs may ask Skerrow about its sessions");
    return false;
}

void IntentsBusAdaptor::replyError(const QDBusMessage& call, const IntentAnswerError& error) {
    // The D-Bus error name carries the kind, so a program can tell the two apart without reading
    // the sentence, whose language varies.
    const char* name = error.kind == IntentAnswerError::Kind::notReady ? notReadyError : messageError;
    bus.send(call.createErrorReply(name, QString::fromStdString(error.text())));
}

void IntentsBusAdaptor::replyEntities(const QDBusMessage& call,
                                      const IntentRuns::Answer<IntentRuns::Entities>& answer) {
    if (const auto* error = std::get_if<IntentAnswerError>(&answer)) return replyError(call, *error);
    bus.send(call.createReply(QVariant::fromValue(variantMaps(std::get<IntentRuns::Entities>(answer)))));
}

// The return value and the two reference parameters declare the three outputs to Qt D-Bus. They
// are not filled in, because the real values travel in the delayed reply.
qlonglong IntentsBusAdaptor::CountAgents(const QString& state, QString&, QList<IntentStateCount>&) {
    if (!admits()) return 0;
    const auto asked = parsedState(state, false);
    if (!asked) {
        sendErrorReply(QDBusError::InvalidArgs, invalidStateSentence(state));
        return 0;
    }
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    // With emptyIsAll false, a valid result always has a state inside, so both optionals can be
    // dereferenced here.
    runs.counts(**asked, [self, call = message()](IntentRuns::Answer<IntentCountsAnswer> answer) {
        if (!self) return;
        if (const auto* error = std::get_if<IntentAnswerError>(&answer)) return self->replyError(call, *error);
        const IntentCountsAnswer& counts = std::get<IntentCountsAnswer>(answer);
        QList<IntentStateCount> others;
        for (const IntentCountsAnswer::Other& other : counts.others) {
            others.push_back({QString::fromStdString(other.word), other.count});
        }
        // The values must keep the order and types of the declared outputs: the count as a 64-bit
        // integer, the sentence, then the list of other states.
        self->bus.send(call.createReply({QVariant::fromValue(qlonglong(counts.count)),
                                         QString::fromStdString(counts.sentence), QVariant::fromValue(others)}));
    });
    return 0;
}

QList<QVariantMap> IntentsBusAdaptor::GetAgentSessions(const QString& state) {
    if (!admits()) return {};
    const auto asked = parsedState(state, true);
    if (!asked) {
        sendErrorReply(QDBusError::InvalidArgs, invalidStateSentence(state));
        return {};
    }
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    // Only the outer optional is opened; an empty inner one is passed on and asks for every
    // session.
    runs.sessions(*asked, [self, call = message()](IntentRuns::Answer<IntentRuns::Entities> answer) {
        if (self) self->replyEntities(call, answer);
    });
    return {};
}

QList<QVariantMap> IntentsBusAdaptor::Entities(const QStringList& ids) {
    if (!admits()) return {};
    std::vector<std::string> wanted;
    for (const QString& id : ids) wanted.push_back(id.toStdString());
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    runs.entities(wanted, [self, call = message()](IntentRuns::Answer<IntentRuns::Entities> answer) {
        if (self) self->replyEntities(call, answer);
    });
    return {};
}

QList<QVariantMap> IntentsBusAdaptor::SuggestedEntities() {
    if (!admits()) return {};
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    runs.suggestedEntities([self, call = message()](IntentRuns::Answer<IntentRuns::Entities> answer) {
        if (self) self->replyEntities(call, answer);
    });
    return {};
}

void IntentsBusAdaptor::GoToAgentSession(const QString& id) {
    if (!admits()) return;
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    // message() belongs to the call being handled and is valid only while the slot runs, so the
    // copy is taken now, when the callback is made.
    runs.goTo(id.toStdString(), [self, call = message()](std::optional<IntentAnswerError> error) {
        if (!self) return;
        if (error) return self->replyError(call, *error);
        // The method has no outputs, but the empty reply still matters: it tells the caller that
        // the jump went through, once the settle wait is over.
        self->bus.send(call.createReply());
    });
}

QString IntentsBusAdaptor::GoToNextSessionThatNeedsMe() {
    if (!admits()) return {};
    setDelayedReply(true);
    QPointer<IntentsBusAdaptor> self(this);
    runs.goToNextNeedsYou([self, call = message()](IntentRuns::Answer<std::optional<std::string>> answer) {
        if (!self) return;
        if (const auto* error = std::get_if<IntentAnswerError>(&answer)) return self->replyError(call, *error);
        const std::optional<std::string>& sentence = std::get<std::optional<std::string>>(answer);
        // D-Bus has no null string, so "" stands for having gone to a session, with nothing to
        // say.
        self->bus.send(call.createReply(QString::fromStdString(sentence.value_or(""))));
    });
    return {};
}

} // namespace torvel
