#include "Updater/UpdateChoice.h"
#include "tests/updater/FeedText.h"

#include <string>

#include <gtest/gtest.h>

namespace ravlin {
namespace {

using tests::EnclosureText;
using tests::FeedText;
using tests::itemText;

Version version(const char* text) {
    return Version::parse(QString::fromUtf8(text)).value();
}

QDateTime time(const char* text) {
    return QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
}

UpdateCircumstances usual() {
    return {.current = version("1.0.0"),
            .system = version("2.36"),
            .architecture = QStringLiteral("x86_64"),
            .now = time("2026-05-02T00:00:00Z"),
            .newestFeed = {},
            .skippedVersion = {},
            .isAskedForByUser = true};
}

UpdateChoice choose(const FeedText& feed, const UpdateCircumstances& circumstances = usual()) {
    return chooseUpdate(Feed::parse(feed.text()).value(), circumstances);
}

UpdateChoice choose(const QByteArray& items, const UpdateCircumstances& circumstances = usual()) {
    return choose(FeedText{.expires = {}, .items = items}, circumstances);
}

/// A choice in words, for tables.
std::string told(const UpdateChoice& choice) {
    if (const auto* const update = std::get_if<ChosenUpdate>(&choice))
        return (update->enclosure ? "install " : "read about ") + update->item.version.text().toStdString();
    if (const auto* const tooNew = std::get_if<NeedsNewerSystem>(&choice))
        return "too new: " + tooNew->version.toStdString();
    if (std::holds_alternative<NothingNewer>(choice)) return "nothing";
    return "error " + std::to_string(static_cast<int>(std::get<UpdateError>(choice)));
}

std::string told(UpdateError error) {
    return told(UpdateChoice(error));
}

QByteArray needing(const char* system) {
    return EnclosureText{}.text() + "<sparkle:minimumSystemVersion>" + system + "</sparkle:minimumSystemVersion>";
}

TEST(UpdateChoice, IsTheNewestRelease) {
    EXPECT_EQ(told(choose(itemText("1.1.0"))), "install 1.1.0");
    EXPECT_EQ(told(choose(itemText("1.9") + itemText("1.10") + itemText("1.2"))), "install 1.10");
}

TEST(UpdateChoice, NeverGoesBackNorStays) {
    for (const char* const other : {"1.0.0", "1.0", "1", "0.9.9", "0.0.0.1"})
        EXPECT_EQ(told(choose(itemText(other))), "nothing") << other;
    EXPECT_EQ(told(choose("")), "nothing");
}

TEST(UpdateChoice, IsForThisKindOfMachineOnly) {
    const auto forMachine = [](const char* os, const char* type) {
        return told(choose(itemText("1.1", EnclosureText{.os = os, .installationType = type}.text())));
    };
    EXPECT_EQ(forMachine("linux", "appimage"), "install 1.1");
    EXPECT_EQ(forMachine("linux-x86_64", "appimage"), "install 1.1");
    EXPECT_EQ(forMachine("linux-arm64", "appimage"), "nothing");
    EXPECT_EQ(forMachine("windows-x64", "appimage"), "nothing");
    EXPECT_EQ(forMachine("", "appimage"), "nothing");
    EXPECT_EQ(forMachine("linux", "package"), "nothing");
    EXPECT_EQ(forMachine("linux", ""), "nothing");
}

TEST(UpdateChoice, FilesComeFromSafeAddressesOnly) {
    for (const char* const url : {"http://ravlin.example/a", "file:///tmp/a", "https://user:secret@ravlin.example/a"})
        EXPECT_EQ(told(choose(itemText("1.1", EnclosureText{.url = url}.text()))), "nothing") << url;
}

TEST(UpdateChoice, LeavesChannelsAlone) {
    const QByteArray beta = itemText("1.2", EnclosureText{}.text() + "<sparkle:channel>beta</sparkle:channel>");
    EXPECT_EQ(told(choose(beta)), "nothing");
    EXPECT_EQ(told(choose(beta + itemText("1.1"))), "install 1.1");
}

TEST(UpdateChoice, WithoutAFileThereIsALinkToRead) {
    const QByteArray link = "<link>https://ravlin.example/news</link>";
    EXPECT_EQ(told(choose(itemText("1.1", link))), "read about 1.1");
    EXPECT_EQ(told(choose(itemText("1.1", link + EnclosureText{}.text()))), "install 1.1");
    EXPECT_EQ(told(choose(itemText("1.1", link + EnclosureText{.os = "macos"}.text()))), "read about 1.1");
    EXPECT_EQ(told(choose(itemText("1.1", "<link>http://ravlin.example/</link>"))), "nothing");
    EXPECT_EQ(told(choose(itemText("1.1", "<link>file:///etc/passwd</link>"))), "nothing");
    EXPECT_EQ(told(choose(itemText("1.1", "<link>http://localhost/</link>"))), "nothing");
}

TEST(UpdateChoice, OldSystemsGetTheNewestThatRunsOnThem) {
    EXPECT_EQ(told(choose(itemText("1.1", needing("2.36")))), "install 1.1");
    EXPECT_EQ(told(choose(itemText("1.1", needing("2.37")))), "too new: 1.1");
    EXPECT_EQ(told(choose(itemText("1.1", needing("2.37")) + itemText("1.3", needing("2.40")) +
                          itemText("1.2", needing("2.39")))),
              "too new: 1.3");
    EXPECT_EQ(told(choose(itemText("1.3", needing("2.40")) + itemText("1.1"))), "install 1.1");
    EXPECT_EQ(told(choose(itemText("0.9", needing("2.40")))), "nothing");
}

TEST(UpdateChoice, SkippedReleasesAreToldOfOnlyWhenAskedFor) {
    UpdateCircumstances circumstances = usual();
    circumstances.skippedVersion = QStringLiteral("1.1.0");
    EXPECT_EQ(told(choose(itemText("1.1.0"), circumstances)), "install 1.1.0");
    circumstances.isAskedForByUser = false;
    EXPECT_EQ(told(choose(itemText("1.1.0"), circumstances)), "nothing");
    EXPECT_EQ(told(choose(itemText("1.1.0") + itemText("1.2.0"), circumstances)), "install 1.2.0");
    const QByteArray important = EnclosureText{}.text() + "<sparkle:criticalUpdate/>";
    EXPECT_EQ(told(choose(itemText("1.1.0", important), circumstances)), "install 1.1.0");
}

TEST(UpdateChoice, AnOlderFeedThanBeforeIsRefused) {
    UpdateCircumstances circumstances = usual();
    const FeedText feed{.date = "Fri, 01 May 2026 12:00:00 +0000", .expires = {}, .items = itemText("1.1")};
    circumstances.newestFeed = time("2026-05-01T12:00:00Z");
    EXPECT_EQ(told(choose(feed, circumstances)), "install 1.1");
    circumstances.newestFeed = time("2026-05-01T12:00:01Z");
    EXPECT_EQ(told(choose(feed, circumstances)), told(UpdateError::olderThanBefore));
}

TEST(UpdateChoice, AnExpiredFeedIsRefusedEvenIfItHasNothingNew) {
    for (const QByteArray& items : {QByteArray(), itemText("1.1")}) {
        FeedText feed{.expires = "Sat, 02 May 2026 00:00:00 +0000", .items = items};
        EXPECT_EQ(told(choose(feed)), items.isEmpty() ? "nothing" : "install 1.1");
        feed.expires = "Fri, 01 May 2026 23:59:59 +0000";
        EXPECT_EQ(told(choose(feed)), told(UpdateError::outOfDate));
    }
}

TEST(UpdateChoice, AFeedFromTheFutureIsRefused) {
    FeedText feed{.date = "Sun, 03 May 2026 00:00:00 +0000", .expires = {}, .items = itemText("1.1")};
    EXPECT_EQ(told(choose(feed)), "install 1.1");
    feed.date = "Sun, 03 May 2026 00:00:01 +0000";
    EXPECT_EQ(told(choose(feed)), told(UpdateError::notGenuine));
}

}  // namespace
}  // namespace ravlin
