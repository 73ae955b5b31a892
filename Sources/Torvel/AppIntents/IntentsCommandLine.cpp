/*
 * Turns terminal arguments into one blocking call to the running app over D-Bus and prints its
 * reply. The arguments are parsed before the bus is looked at, so a malformed command ends with
 * the usage code even when no app runs. The verb is used twice: first to pick the method and its
 * arguments, then to pick how the reply is unpacked. Results go to the output stream, while wrong
 * usage and failures go to the error stream.
 */
#include "Torvel/AppIntents/IntentsCommandLine.h"

#include "Torvel/AppIntents/IntentStateCount.h"
#include "Torvel/AppIntents/IntentStrings.h"
#include "Torvel/AppIntents/IntentsBusAdaptor.h"
#include "Torvel/Platform/SessionBus.h"
#include "TorvelCore/Intents/IntentCountsAnswer.h"
#include "TorvelCore/Intents/IntentSessionState.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>

namespace torvel::IntentsCommandLine {

namespace {

// Long enough for a jump's settle wait and a first read of the key.
constexpr int callTimeoutMilliseconds = 30'000;

struct Command {
    std::string verb;
    std::vector<std::string> operands;
};

// The verbs stay literal because `parse` compares against the same spellings; the titles and
// descriptions come from the strings table. `run` passes the output stream for a help request and
// the error stream after a mistake.
void printUsage(std::ostream& out) {
    const IntentStrings strings = IntentStrings::system();
    const auto line = [&](const char* synopsis, const char* title, const char* description) {
        out << "  " << synopsis << "\n      " << strings[title] << ": " << strings[description] << "\n";
    };
    out << "Usage: Torvel intents COMMAND\n";
    line("count [STATE]", "intents_title_count", "intents_desc_count");
    line("list [STATE]", "intents_title_sessions", "intents_desc_sessions");
    line("open ID", "intents_title_goto", "intents_desc_goto");
    line("next", "intents_title_next", "intents_desc_next");
    out << "STATE: needsYou, reminder, working, pending, done\n";
}

bool isState(const std::string& text) { return fromRaw<IntentSessionState>(text).has_value(); }

// None when the arguments are not a command.
std::optional<Command> parse(const std::vector<std::string>& arguments) {
    // `front()` and `begin() + 1` below need at least one argument.
    if (arguments.empty()) return std::nullopt;
    // For example, {"list", "done"} becomes the verb "list" with the operands {"done"}.
    Command command{arguments.front(), {arguments.begin() + 1, arguments.end()}};
    const std::size_t operands = command.operands.size();
    if (command.verb == "count" || command.verb == "list") {
        // The state is optional, and the tests run in this order so that `front()` is read only
        // when there is exactly one operand. "count" and "count done" pass; "count done working"
        // fails on the number alone.
        if (operands > 1 || (operands == 1 && !isState(command.operands.front()))) return std::nullopt;
        return command;
    }
    // The ID is passed on as typed; only the number of operands is checked here.
    if (command.verb == "open") return operands == 1 ? std::optional(command) : std::nullopt;
    if (command.verb == "next") return operands == 0 ? std::optional(command) : std::nullopt;
    return std::nullopt;
}

// Booleans and integers keep their JSON type, with both integer widths widened to 64 bits.
// Everything else goes through its text form, so a type that QVariant cannot turn into text comes
// out as an empty string.
nlohmann::json jsonOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toLongLong();
    default: return value.toString().toStdString();
    }
}

// aa{sv} as it arrives: a list of dictionaries inside a D-Bus argument.
std::vector<QVariantMap> sessionMaps(const QVariant& reply) {
    std::vector<QVariantMap> maps;
    const QDBusArgument argument = reply.value<QDBusArgument>();
    // The argument is a read cursor: the array has to be entered before its elements, and each
    // `>>` moves on by one dictionary, which is what brings `atEnd` about.
    argument.beginArray();
    while (!argument.atEnd()) {
        QVariantMap map;
        argument >> map;
        maps.push_back(map);
    }
    argument.endArray();
    return maps;
}

} // namespace

int run(const std::vector<std::string>& arguments, const QDBusConnection& bus, std::ostream& out,
        std::ostream& errors) {
    // Only the first argument is tested, so "--help count" prints the help and succeeds, while in
    // "count --help" the second word is treated as a state.
    if (!arguments.empty() && (arguments.front() == "--help" || arguments.front() == "-h")) {
        printUsage(out);
        return exitOK;
    }
    const std::optional<Command> command = parse(arguments);
    if (!command) {
        printUsage(errors);
        return exitUsage;
    }
    const IntentStrings strings = IntentStrings::system();
    // The order matters: the bus interface is asked for only on a live connection, and the name is
    // looked up only when that interface exists.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(IntentsBusAdaptor::serviceName).value()) {
        errors << strings["intents_not_running"] << "\n";
        return exitUnavailable;
    }
    registerIntentBusTypes();

    // Without an operand the service gets an empty string, which means needsYou for a count and
    // every session for a list.
    const std::string state = command->operands.empty() ? std::string() : command->operands.front();
    QString method;
    QVariantList callArguments;
    if (command->verb == "count") {
        method = "CountAgents";
        callArguments = {QString::fromStdString(state)};
    } else if (command->verb == "list") {
        method = "GetAgentSessions";
        callArguments = {QString::fromStdString(state)};
    } else if (command->verb == "open") {
        method = "GoToAgentSession";
        // `parse` lets "open" through with exactly one operand, so `front()` is there.
        callArguments = {QString::fromStdString(command->operands.front())};
    } else {
        // Only "next" is left here, since `parse` accepts four verbs; its argument list stays
        // empty.
        method = "GoToNextSessionThatNeedsMe";
    }
    QDBusMessage call = QDBusMessage::createMethodCall(IntentsBusAdaptor::serviceName, IntentsBusAdaptor::objectPath,
                                                       IntentsBusAdaptor::interfaceName, method);
    // A call must never start the app.
    call.setAutoStartService(false);
    call.setArguments(callArguments);
    // The wait needs no running event loop. An error from the app and a timeout both come back as
    // something other than a reply message, so one test covers them.
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // The app can quit between the name check above and the call. This keeps that case at the
        // "unavailable" exit code instead of the general failure one.
        if (reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown)) {
            errors << strings["intents_not_running"] << "\n";
            return exitUnavailable;
        }
        errors << reply.errorMessage().toStdString() << "\n";
        return exitFailed;
    }
    const QList<QVariant> values = reply.arguments();
    // The method's return value comes first and its out parameters follow in declared order:
    // count, sentence, others. The size test guards the indexing.
    if (command->verb == "count" && values.size() == 3) {
        out << values[0].toLongLong() << "\n" << values[1].toString().toStdString() << "\n";
        // The counts card's second line, as the app words it.
        IntentCountsAnswer counted;
        const QDBusArgument others = values[2].value<QDBusArgument>();
        others.beginArray();
        while (!others.atEnd()) {
            IntentStateCount other;
            others >> other;
            counted.others.push_back({other.word.toStdString(), other.count});
        }
        others.endArray();
        if (const std::string line = counted.othersLine(); !line.empty()) out << line << "\n";
    } else if (command->verb == "list" && values.size() == 1) {
        for (const QVariantMap& session : sessionMaps(values[0])) {
            nlohmann::json object = nlohmann::json::object();
            for (auto entry = session.begin(); entry != session.end(); ++entry) {
                object[entry.key().toStdString()] = jsonOf(entry.value());
            }
            // An indent of -1 keeps each session on a single line, so the output can be read line
            // by line. The `replace` handler puts a substitute character for invalid UTF-8, where
            // the default would throw.
            out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        }
    } else if (command->verb == "next" && values.size() == 1) {
        if (const QString sentence = values[0].toString(); !sentence.isEmpty()) out << sentence.toStdString() << "\n";
    }
    return exitOK;
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<std::string> arguments;
    // Skips the program name and the word "intents". With nothing after them the list is empty,
    // and `run` answers with the usage text and 64.
    for (int index = 2; index < argc; ++index) arguments.emplace_back(argv[index]);
    return run(arguments, SessionBus::connection(), std::cout, std::cerr);
}

} // namespace torvel::IntentsCommandLine
