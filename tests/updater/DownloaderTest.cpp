#include "Updater/Downloader.h"
#include "tests/updater/Certificates.h"
#include "tests/updater/Server.h"

#include <QTest>

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace ravlin {
namespace {

using tests::Authority;
using tests::Server;
using tests::TrustIn;
using namespace std::chrono_literals;

constexpr int kDeadline = 30'000;  // ms; far more than anything takes
constexpr qint64 kLimit = 1'000'000;

class DownloaderTest : public testing::Test {
protected:
    DownloaderTest() {
        QObject::connect(&downloader, &Downloader::finished, [this](const QByteArray& bytes) { body = bytes; });
        QObject::connect(&downloader, &Downloader::failed, [this](const QString& text) { cause = text; });
        QObject::connect(&downloader, &Downloader::progressed, [this](qint64 bytes) { progress.push_back(bytes); });
    }

    /// What comes from `url`: the body, or the cause of failure after "failed: ".
    std::string get(const QUrl& url, const DownloadLimits& limits = {.byteSize = kLimit}) {
        body.reset();
        cause.reset();
        downloader.start(url, limits);
        if (body || cause) return "answered at once";
        if (!QTest::qWaitFor([this] { return body || cause; }, kDeadline)) return "never answered";
        return body ? body->toStdString() : "failed: " + cause->toStdString();
    }
    std::string get(const char* path, const DownloadLimits& limits = {.byteSize = kLimit}) {
        return get(server.url(path), limits);
    }
    bool fails(const QUrl& url) { return get(url).starts_with("failed: "); }

    Server server;
    Downloader downloader{QStringLiteral("1.0.0")};
    std::optional<QByteArray> body;
    std::optional<QString> cause;
    std::vector<qint64> progress;
};

TEST_F(DownloaderTest, FetchesWhatIsThere) {
    server.serve("/page", Server::page("hello"));
    server.serve("/empty", Server::page(""));
    server.serve("/large", Server::page(QByteArray(kLimit, 'x')));
    EXPECT_EQ(get("/page"), "hello");
    EXPECT_EQ(get("/empty"), "");
    EXPECT_EQ(get("/large").size(), static_cast<std::size_t>(kLimit));
    EXPECT_EQ(progress.back(), kLimit);
    EXPECT_TRUE(std::ranges::is_sorted(progress.begin() + 1, progress.end()));
}

TEST_F(DownloaderTest, TellsTheServerNothingOfTheUser) {
    server.serve("/page", Server::page("hello", "200 OK", "Set-Cookie: id=1; Path=/\r\n"));
    EXPECT_EQ(get("/page"), "hello");
    EXPECT_EQ(get("/page"), "hello");
    ASSERT_EQ(server.requests().size(), 2U);
    for (const QByteArray& request : server.requests()) {
        EXPECT_TRUE(request.contains("User-Agent: Ravlin/1.0.0\r\n"));
        EXPECT_TRUE(request.contains("Accept-Encoding: identity\r\n"));
        EXPECT_TRUE(request.contains("Accept-Language: en\r\n"));
        EXPECT_FALSE(request.toLower().contains("cookie"));
    }
}

TEST_F(DownloaderTest, OnlyAPlainAnswerCounts) {
    for (const char* const status : {"201 Created", "204 No Content", "206 Partial Content", "304 Not Modified",
                                     "401 Unauthorized", "404 Not Found", "407 Proxy Authentication Required",
                                     "500 Internal Server Error", "503 Service Unavailable"}) {
        server.serve("/page", Server::page("hello", status, "WWW-Authenticate: Basic realm=\"a\"\r\n"));
        EXPECT_TRUE(fails(server.url("/page"))) << status;
    }
    EXPECT_TRUE(fails(server.url("/missing")));
    server.serve("/page", Server::bytes("hello, this is no web server\n"));
    EXPECT_TRUE(fails(server.url("/page")));
    server.serve("/page", Server::bytes("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ncut off"));
    EXPECT_TRUE(fails(server.url("/page")));
}

TEST_F(DownloaderTest, NothingIsUnpacked) {
    const QByteArray packed = QByteArray::fromHex("1f8b0800000000000003cb48cdc9c907008fa6103605000000");  // "hello"
    server.serve("/page", Server::page(packed, "200 OK", "Content-Encoding: gzip\r\n"));
    EXPECT_EQ(get("/page"), packed.toStdString());
}

TEST_F(DownloaderTest, EndlessAnswersAreCutOff) {
    qint64 sentBytes = 0;
    server.serve("/endless", Server::endless("", sentBytes));
    EXPECT_EQ(get("/endless"), "failed: it is too large");
    EXPECT_LT(sentBytes, 20 * kLimit);  // the rest was already under way
    server.serve("/large", Server::page(QByteArray(kLimit + 1, 'x')));
    EXPECT_EQ(get("/large"), "failed: it is too large");
}

TEST_F(DownloaderTest, SilentServersAreGivenUp) {
    const DownloadLimits impatient = {.byteSize = kLimit, .idle = 100ms, .total = 60s};
    server.serve("/silence", Server::silence());
    server.serve("/headers", Server::bytes("HTTP/1.1 200 OK\r\nContent-", /*thenClose=*/false));
    server.serve("/body", Server::bytes("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nx", /*thenClose=*/false));
    for (const char* const path : {"/silence", "/headers", "/body"})
        EXPECT_EQ(get(path, impatient), "failed: the server was silent") << path;
}

TEST_F(DownloaderTest, DrippingServersAreGivenUp) {
    const DownloadLimits impatient = {.byteSize = kLimit, .idle = 10s, .total = 300ms};
    server.serve("/headers", Server::drip("HTTP/1.1 200 OK\r\nX-Long: "));
    server.serve("/body", Server::drip("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"));
    for (const char* const path : {"/headers", "/body"})
        EXPECT_EQ(get(path, impatient), "failed: it took too long") << path;
}

TEST_F(DownloaderTest, RedirectsAreFollowedWhereTheyAreSafe) {
    server.serve("/page", Server::page("hello"));
    server.serve("/5", Server::redirect("/4"));
    server.serve("/4", Server::redirect(server.url("/3").toEncoded()));
    server.serve("/3", Server::redirect("2"));
    server.serve("/2", Server::redirect("/1"));
    server.serve("/1", Server::redirect("/page"));
    EXPECT_EQ(get("/5"), "hello");
    server.serve("/6", Server::redirect("/5"));
    EXPECT_TRUE(fails(server.url("/6")));
}

TEST_F(DownloaderTest, OtherRedirectsAreRefused) {
    server.serve("/page", Server::page("hello"));
    const QByteArray port = QByteArray::number(server.url("/").port());
    const QByteArray bad[] = {"file:///etc/passwd",
                              "ftp://127.0.0.1:" + port + "/page",
                              "data:text/plain,hello",
                              "qrc:/icons/a.svg",
                              "http://127.0.0.2:" + port + "/page",
                              "http://user:secret@127.0.0.1:" + port + "/page",
                              "//user@127.0.0.1:" + port + "/page",
                              "/redirect",
                              ""};
    for (const QByteArray& location : bad) {
        server.serve("/redirect", Server::redirect(location));
        EXPECT_TRUE(fails(server.url("/redirect"))) << location.toStdString();
    }
}

TEST_F(DownloaderTest, UnsafeAddressesAreNotAskedAtAll) {
    for (const char* const url : {"file:///etc/passwd", "http://ravlin.example/", "ftp://127.0.0.1/",
                                  "data:text/plain,hello", "qrc:/icons/a.svg", ""})
        EXPECT_EQ(get(QUrl(QString::fromUtf8(url))), "failed: its address is not safe") << url;
    QUrl withPassword = server.url("/page");
    withPassword.setUserName(QStringLiteral("user"));
    EXPECT_TRUE(fails(withPassword));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloaderTest, AClosedPortFails) {
    QUrl closed;
    {
        const Server gone;
        closed = gone.url("/");
    }
    EXPECT_TRUE(fails(closed));
}

TEST_F(DownloaderTest, CancelledItIsSilentAndCanStartAnew) {
    server.serve("/silence", Server::silence());
    server.serve("/page", Server::page("hello"));
    downloader.start(server.url("/silence"), {.byteSize = kLimit});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().empty(); }, kDeadline));
    downloader.cancel();
    EXPECT_EQ(get("/page"), "hello");
    downloader.start(server.url("/page"), {.byteSize = kLimit});
    EXPECT_EQ(get("/page"), "hello");
}

class SecureDownloaderTest : public DownloaderTest {
protected:
    Authority authority;
    Server genuine{authority.serverFor("IP:127.0.0.1")};
    Server otherName{authority.serverFor("DNS:other.example")};
    Server stranger{Authority().serverFor("IP:127.0.0.1")};
};

TEST_F(SecureDownloaderTest, AServerIsWhoTheAuthoritiesSay) {
    const TrustIn trust(authority);
    for (Server* const each : {&genuine, &otherName, &stranger}) each->serve("/page", Server::page("hello"));
    EXPECT_EQ(get(genuine.url("/page")), "hello");
    for (const Server* const each : {&otherName, &stranger}) {
        EXPECT_TRUE(fails(each->url("/page")));
        EXPECT_TRUE(each->requests().empty());
    }
}

TEST_F(SecureDownloaderTest, SecureAddressesNeverLeadToOpenOnes) {
    const TrustIn trust(authority);
    server.serve("/page", Server::page("hello"));
    genuine.serve("/page", Server::page("hello"));
    genuine.serve("/down", Server::redirect(server.url("/page").toEncoded()));
    genuine.serve("/name", Server::redirect(otherName.url("/page").toEncoded()));
    server.serve("/up", Server::redirect(genuine.url("/page").toEncoded()));
    EXPECT_TRUE(fails(genuine.url("/down")));
    EXPECT_TRUE(fails(genuine.url("/name")));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(get(server.url("/up")), "hello");
}

}  // namespace
}  // namespace ravlin
