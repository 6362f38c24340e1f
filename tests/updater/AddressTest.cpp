#include "Updater/Address.h"

#include <gtest/gtest.h>

namespace ravlin {
namespace {

QUrl url(const char* text) {
    return QUrl(QString::fromUtf8(text));
}

TEST(Address, IsSafeOverHttpsAndOnThisMachine) {
    for (const char* const text : {"https://ravlin.example/appcast.xml", "https://ravlin.example:8443/a?b=c;d,e",
                                   "http://127.0.0.1:8080/feed", "http://localhost/feed", "http://[::1]:80/feed"}) {
        EXPECT_TRUE(Address::isSafe(url(text))) << text;
    }
}

TEST(Address, IsNotSafeOtherwise) {
    for (const char* const text :
         {"", "http://ravlin.example/", "http://127.0.0.1.ravlin.example/", "http://127.0.0.2/",
          "ftp://ravlin.example/", "file:///etc/passwd", "data:text/plain,hello", "qrc:/icons/a.svg", "https:///path",
          "https://", "ravlin.example", "https://user@ravlin.example/", "https://user:password@ravlin.example/",
          "https://:password@ravlin.example/", "http://user@localhost/"}) {
        EXPECT_FALSE(Address::isSafe(url(text))) << text;
    }
}

TEST(Address, RedirectsStaySafe) {
    EXPECT_TRUE(Address::isSafeRedirect(url("https://a.example/"), url("https://b.example/")));
    EXPECT_TRUE(Address::isSafeRedirect(url("http://localhost/"), url("https://b.example/")));
    EXPECT_TRUE(Address::isSafeRedirect(url("http://localhost/a"), url("http://localhost/b")));
    EXPECT_FALSE(Address::isSafeRedirect(url("https://a.example/"), url("http://a.example/")));
    EXPECT_FALSE(Address::isSafeRedirect(url("https://a.example/"), url("http://localhost/")));
    EXPECT_FALSE(Address::isSafeRedirect(url("https://a.example/"), url("file:///etc/passwd")));
    EXPECT_FALSE(Address::isSafeRedirect(url("http://localhost/"), url("http://a.example/")));
}

}  // namespace
}  // namespace ravlin
