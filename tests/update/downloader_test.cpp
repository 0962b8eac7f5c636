// The transport's rules: which addresses it fetches at all, the status each
// way a download can end comes back as, and no redirect away from https.

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>

#include "tests/update/local_http_server.h"
#include "tests/util/test_support.h"
#include "update/downloader.h"

namespace {

TEST(Downloader, FetchesHttpsAndOnlyLoopbackHttp) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    const Case cases[] = {
        {"https://updates.example/appdata/velmora.version.dat", true},
        {"HTTPS://updates.example:8443", true},
        {"http://127.0.0.1:8080/appdata/velmora.mps.txt", true},
        {"http://updates.example/appdata/velmora.mps.txt", false},
        {"http://127.0.0.1.example/x", false},
        {"http://localhost/x", false},
        // The host a reader sees first is not the one that is asked.
        {"http://127.0.0.1@updates.example/x", false},
        {"https://user:secret@updates.example/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"updates.example/x", false},
        {"https:///x", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(update::IsFetchableUrl(c.url, &why), c.fetchable) << c.url;
        EXPECT_EQ(why.empty(), c.fetchable) << c.url << ": " << why;
    }

    TempFolder folder;
    const update::DownloadResult refused =
        update::MakeDownloader()->Fetch("ftp://127.0.0.1/x", folder.File("x"), {});
    EXPECT_EQ(refused.status, update::DownloadStatus::Refused);
    EXPECT_TRUE(folder.Names().empty());
}

update::DownloadLimits ShortLimits() {
    update::DownloadLimits limits;
    limits.maxBytes = 4096;
    limits.connectTimeoutMs = 2000;
    limits.lowSpeedBytesPerS = 1;
    limits.lowSpeedTimeS = 1;
    limits.totalTimeoutMs = 10000;
    return limits;
}

TEST(Downloader, EachEndOfADownloadHasItsStatusAndOnlyADoneOneLeavesAFile) {
    struct Case {
        const char* path;
        Reply reply;
        update::DownloadStatus status;
        long httpStatus;
    };
    Reply good;
    good.body = "Attic:star\r\n(3,4)\r\n";
    Reply notFound;
    notFound.status = 404;
    notFound.body = "gone";
    Reply tooBig;
    tooBig.body = std::string(4097, 'x');
    Reply cutShort;
    cutShort.kind = Reply::Kind::CutShort;
    cutShort.body = "Attic";
    Reply stall;
    stall.kind = Reply::Kind::Stall;
    const Case cases[] = {
        {"/good", good, update::DownloadStatus::Done, 200},
        {"/missing", notFound, update::DownloadStatus::HttpError, 404},
        {"/big", tooBig, update::DownloadStatus::TooBig, 200},
        {"/cut", cutShort, update::DownloadStatus::Failed, 200},
        {"/stall", stall, update::DownloadStatus::TimedOut, 0},
    };
    LocalHttpServer server;
    for (const Case& c : cases) {
        server.Serve(c.path, c.reply);
    }
    for (const Case& c : cases) {
        TempFolder folder;
        const update::DownloadResult result =
            update::MakeDownloader(ShortLimits())
                ->Fetch(server.Base() + c.path, folder.File("f"), {});
        EXPECT_EQ(result.status, c.status) << c.path << ": " << result.reason;
        EXPECT_EQ(result.httpStatus, c.httpStatus) << c.path;
        EXPECT_EQ(result.reason.empty(), result.ok()) << c.path << ": " << result.reason;
        if (result.ok()) {
            EXPECT_EQ(folder.Read("f"), c.reply.body);
            EXPECT_EQ(result.bytes, c.reply.body.size());
        } else {
            EXPECT_TRUE(folder.Names().empty()) << c.path << ": the partial file is removed";
        }
    }

    // A stop asked for before the start cancels without a file.
    std::stop_source stop;
    stop.request_stop();
    TempFolder folder;
    const update::DownloadResult cancelled =
        update::MakeDownloader(ShortLimits())
            ->Fetch(server.Base() + "/stall", folder.File("f"), stop.get_token());
    EXPECT_EQ(cancelled.status, update::DownloadStatus::Cancelled) << cancelled.reason;
    EXPECT_TRUE(folder.Names().empty());

    // A file already at the name is never written through.
    folder.Write("f", "mine");
    const update::DownloadResult taken =
        update::MakeDownloader(ShortLimits())->Fetch(server.Base() + "/good", folder.File("f"), {});
    EXPECT_EQ(taken.status, update::DownloadStatus::FileError);
    EXPECT_EQ(folder.Read("f"), "mine");
}

TEST(Downloader, FollowsNoRedirectToPlainHttp) {
    LocalHttpServer server;
    Reply moved;
    moved.kind = Reply::Kind::Redirect;
    moved.location = server.Base() + "/plain";
    server.Serve("/moved", moved);
    Reply plain;
    plain.body = "1.1";
    server.Serve("/plain", plain);
    TempFolder folder;
    const update::DownloadResult result =
        update::MakeDownloader()->Fetch(server.Base() + "/moved", folder.File("v"), {});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/moved"});
    EXPECT_TRUE(folder.Names().empty()) << "the partial file is removed";
}

} // namespace
