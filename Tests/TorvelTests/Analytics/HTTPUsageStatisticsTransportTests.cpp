/*
 * Runs the transport against a real HTTPS server on the loopback address. The fixture has openssl
 * make a short-lived certificate, starts the server with it, and gives the client a configuration
 * that trusts just that certificate. The server lives on the test's own event loop, so it accepts
 * and answers only while a test runs that loop. Results are nested optionals: an empty outer one
 * means the callback never came, a filled outer with an empty inner one means it came without an
 * HTTP status.
 */
#include "Torvel/Analytics/HTTPUsageStatisticsTransport.h"
#include "Torvel/Analytics/UsageStatisticsEndpoint.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::runEventLoopUntil;

constexpr const char* opensslProgram = "/usr/bin/openssl";
// An answer came, and it carried no HTTP status.
const std::optional<std::optional<int>> answeredWithoutStatus{std::in_place};

// One HTTPS server on the loopback address with a certificate of its own: it keeps each request
// whole and answers each with the next scripted response, or never when the script says none.
class LoopbackHTTPSServer {
public:
    struct Request {
        std::string head;
        std::string body;
    };

    LoopbackHTTPSServer(const QSslCertificate& certificate, const QSslKey& key) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        // Set before listen, because incoming connections take their certificate and key from this
        // configuration.
        server.setSslConfiguration(configuration);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) accept(socket);
        });
        // Port 0 lets the system pick a free port, so parallel runs do not collide; url() reads
        // the chosen port back.
        listening = server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString& path = QStringLiteral("/v1/ping")) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

    bool listening = false;
    // Matched to requests by arrival order across connections. An empty entry, or an index past
    // the end, leaves the request recorded but unanswered.
    std::vector<std::optional<std::string>> responses;
    std::vector<Request> requests;

private:
    void accept(QTcpSocket* socket) {
        // One buffer for each connection, kept alive by the lambda, because a request may arrive
        // in several pieces and readyRead fires for each of them.
        auto buffer = std::make_shared<std::string>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll().toStdString();
            const std::size_t headEnd = buffer->find("\r\n\r\n");
            if (headEnd == std::string::npos) return;
            const std::string head = buffer->substr(0, headEnd);
            std::size_t length = 0;
            // Header names may come in any case, so the search runs on a lowered copy. Lowering
            // keeps the length, so the position also fits the original; 15 is the length of
            // "content-length:", and stoul skips the blank after it.
            if (const std::size_t at = lowercased(head).find("content-length:"); at != std::string::npos) {
                length = std::stoul(head.substr(at + 15));
            }
            // The 4 is the blank line's "\r\n\r\n". With a head of 100 bytes and a length of 24,
            // nothing is recorded until 128 bytes are there.
            if (buffer->size() < headEnd + 4 + length) return;
            requests.push_back({head, buffer->substr(headEnd + 4, length)});
            buffer->clear();
            const std::size_t index = requests.size() - 1;
            if (index < responses.size() && responses[index]) {
                socket->write(QByteArray::fromStdString(*responses[index]));
                socket->flush();
                // Closes only after the bytes still waiting have been written, so the response is
                // not cut short.
                socket->disconnectFromHost();
            }
        });
    }

    static std::string lowercased(std::string text) {
        // The cast matters: std::tolower is undefined for a negative char value.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    QSslServer server;
};

class HTTPUsageStatisticsTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the members left empty here
        // are not used.
        if (!std::filesystem::exists(opensslProgram)) GTEST_SKIP() << "openssl is not installed (scripts/install-deps installs it)";
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "this Qt has no TLS backend";
        CommandRequest request;
        request.executable = opensslProgram;
        // -nodes leaves the key without a passphrase, so it can be read below without one. The
        // subjectAltName entry is what a client checks when it connects to an IP address.
        request.arguments = {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                             "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", folder.file("key.pem"),
                             "-out", folder.file("certificate.pem")};
        const CommandResult made = CommandRunner().run(request);
        ASSERT_TRUE(made.succeeded()) << made.standardError;
        // value(0) gives a null certificate when none could be loaded, which the isNull check
        // below turns into a failure.
        certificate = QSslCertificate::fromPath(QString::fromStdString(folder.file("certificate.pem"))).value(0);
        QFile keyFile(QString::fromStdString(folder.file("key.pem")));
        ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
        key = QSslKey(keyFile.readAll(), QSsl::Rsa);
        ASSERT_FALSE(certificate.isNull());
        ASSERT_FALSE(key.isNull());
        server = std::make_unique<LoopbackHTTPSServer>(certificate, key);
        ASSERT_TRUE(server->listening);
    }

    // Trusts the test's own certificate and nothing else.
    QSslConfiguration trustingOnlyTheServer() const {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities instead of adding to it. The certificate is
        // self-signed, so it serves as its own authority.
        configuration.setCaCertificates({certificate});
        return configuration;
    }

    // Runs the event loop until the callback comes or the seconds run out; in the second case the
    // outer optional stays empty, which no caller here accepts as a result.
    std::optional<std::optional<int>> post(HTTPUsageStatisticsTransport& transport, const std::string& body,
                                           double seconds = 10) {
        std::optional<std::optional<int>> answered;
        transport.post(body, [&](std::optional<int> status) { answered = status; });
        runEventLoopUntil([&] { return answered.has_value(); }, seconds);
        return answered;
    }

    testing::TemporaryFolder folder{"usage-transport"};
    QSslCertificate certificate;
    QSslKey key;
    std::unique_ptr<LoopbackHTTPSServer> server;
};

TEST_F(HTTPUsageStatisticsTransportTest, postsTheBodyAsJSONAndSendsBackNoCookieItWasGiven) {
    // The first response hands out a cookie, so the second request is the one that could carry it
    // back. Both posts must go through the same transport for this to prove anything.
    server->responses = {"HTTP/1.1 200 OK\r\nSet-Cookie: tracker=1; Path=/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                         "HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    HTTPUsageStatisticsTransport transport(server->url(), trustingOnlyTheServer());
    const std::string body = R"({"event":"launch","v":1})";
    EXPECT_EQ(post(transport, body), std::optional<std::optional<int>>(200));
    EXPECT_EQ(post(transport, body), std::optional<std::optional<int>>(201));

    ASSERT_EQ(server->requests.size(), 2u);
    for (const LoopbackHTTPSServer::Request& request : server->requests) {
        EXPECT_EQ(request.body, body);
        EXPECT_TRUE(request.head.starts_with("POST /v1/ping HTTP/1.1\r\n")) << request.head;
        EXPECT_NE(request.head.find("Content-Type: application/json"), std::string::npos) << request.head;
        EXPECT_EQ(request.head.find("Cookie:"), std::string::npos) << request.head;
    }
}

TEST_F(HTTPUsageStatisticsTransportTest, aRedirectIsAnsweredAsItsStatusAndNotFollowed) {
    // The target is on the same server, so a followed redirect would show up as a second request
    // and turn the status from 302 into the scripted 200.
    const std::string elsewhere = server->url(QStringLiteral("/elsewhere")).toString().toStdString();
    server->responses = {"HTTP/1.1 302 Found\r\nLocation: " + elsewhere + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    HTTPUsageStatisticsTransport transport(server->url(), trustingOnlyTheServer());
    EXPECT_EQ(post(transport, "{}"), std::optional<std::optional<int>>(302));
    // Gives a late request time to arrive before the count is checked.
    testing::runEventLoopFor(0.2);
    EXPECT_EQ(server->requests.size(), 1u) << "the redirect's target was not asked";
}

TEST_F(HTTPUsageStatisticsTransportTest, noAnswerWithinTheTimeOutOrFromAnUntrustedServerIsNoStatus) {
    EXPECT_EQ(HTTPUsageStatisticsTransport::timeoutMilliseconds, 10'000);
    server->responses = {std::nullopt};
    // The 300 milliseconds end well before the 10 seconds post() waits, so the empty status comes
    // from the transport's own time-out and not from the helper giving up.
    HTTPUsageStatisticsTransport silent(server->url(), trustingOnlyTheServer(), 300);
    EXPECT_EQ(post(silent, "{}"), answeredWithoutStatus);

    // The system's authorities do not know the test's certificate.
    HTTPUsageStatisticsTransport untrusting(server->url());
    EXPECT_EQ(post(untrusting, "{}"), answeredWithoutStatus);
    // The one request is that of the silent case above; the untrusting transport added none.
    EXPECT_EQ(server->requests.size(), 1u) << "no request reached the server over an untrusted connection";
}

TEST_F(HTTPUsageStatisticsTransportTest, sendsNothingButOverHTTPSAndACancelledPostIsNeverAnswered) {
    QUrl plain = server->url();
    // Host and port stay the same, so the scheme is the only reason for the refusal.
    plain.setScheme(QStringLiteral("http"));
    HTTPUsageStatisticsTransport insecure(plain, trustingOnlyTheServer());
    EXPECT_EQ(post(insecure, "{}"), answeredWithoutStatus);

    server->responses = {std::nullopt};
    HTTPUsageStatisticsTransport transport(server->url(), trustingOnlyTheServer());
    bool answered = false;
    const UsageStatisticsTransport::Cancel cancel = transport.post("{}", [&](std::optional<int>) { answered = true; });
    // Cancelling waits until the server holds the request, so it hits a post in flight and not one
    // that was never sent.
    ASSERT_TRUE(runEventLoopUntil([&] { return !server->requests.empty(); }));
    cancel();
    testing::runEventLoopFor(0.2);
    EXPECT_FALSE(answered);
    EXPECT_EQ(server->requests.size(), 1u) << "the plain address was never asked";
}

TEST(UsageStatisticsEndpoint, appendsThePingPathToAnHTTPSBaseOnly) {
    EXPECT_EQ(UsageStatisticsEndpoint::from("https://stats.example/"), QUrl("https://stats.example/v1/ping"));
    EXPECT_EQ(UsageStatisticsEndpoint::from("https://stats.example/base"), QUrl("https://stats.example/base/v1/ping"));
    for (const char* refused : {"", "http://stats.example/", "stats.example", "https://", "ftp://stats.example/"}) {
        EXPECT_EQ(UsageStatisticsEndpoint::from(refused), std::nullopt) << refused;
    }
}

} // namespace
} // namespace torvel
