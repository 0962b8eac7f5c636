// A data-file update run against a real HTTP server on 127.0.0.1: the first
// run, an unchanged and a changed version, every way a download can go wrong
// (each keeping the old files byte for byte), and no server set.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/context.h"
#include "tests/update/local_http_server.h"
#include "tests/util/test_support.h"
#include "update/data_update.h"

namespace {

using update::UpdateEnd;

const std::string kOldQuestions = "Hall:star\n(1,2)\n";
const std::string kOldScenes = "Hall:0x00000001\n";
const std::string kNewQuestions = "Attic:popbox\r\n(3,4)\r\nAttic:star\r\n[5,6]\r\n";
const std::string kNewScenes = "Attic:0x00000002,0x00000003\n";

// Limits a test can pass in a moment.
update::DownloadLimits ShortLimits() {
    update::DownloadLimits limits;
    limits.maxBytes = 64u << 10;
    limits.connectTimeoutMs = 2000;
    limits.lowSpeedBytesPerS = 1;
    limits.lowSpeedTimeS = 1;
    limits.totalTimeoutMs = 10000;
    return limits;
}

Reply Body(std::string body) {
    Reply reply;
    reply.body = std::move(body);
    return reply;
}

// What a captive portal serves with status 200 in place of any file.
const std::string kPortalPage =
    "<!DOCTYPE html>\r\n<html><head><title>Wi-Fi: sign in</title></head>\r\n<body>\r\n"
    "<form action=\"https://portal.example/login\"><input name=\"room\"></form>\r\n"
    "</body></html>\r\n";

// Bytes of every value, as a damaged or wrong download may bring.
std::string BinaryJunk(std::size_t size) {
    std::string bytes;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

// A data folder holding the old files, a settings file naming the server.
struct Sandbox {
    explicit Sandbox(bool withVersion = true) {
        folder.Write("questions.txt", kOldQuestions);
        folder.Write("mps.txt", kOldScenes);
        if (withVersion) {
            folder.Write("version.current.dat", "1.0");
        }
        folder.Write("Korvalen.ini", "[UPDATE]\nServer:=" + server.Base() + "/\n");
    }

    void ServeNew(const std::string& version) {
        server.Serve(update::kVersionUrlPath, Body(version));
        server.Serve(update::kQuestionUrlPath, Body(kNewQuestions));
        server.Serve(update::kSceneListUrlPath, Body(kNewScenes));
    }

    update::UpdateOutcome Run(bool showMessages = true) {
        update::UpdateSetup setup;
        setup.dataFolder = folder.Folder();
        setup.iniPath = folder.File("Korvalen.ini");
        setup.settleBeforeLoad = false;
        return update::RunUpdate(setup, *downloader, ctx, loaded, showMessages);
    }

    std::vector<std::string> LoadedKeys() const {
        std::vector<std::string> keys;
        for (const qna& q : ctx.Questions.Copy()) {
            keys.push_back(q.question);
        }
        return keys;
    }

    // The old files, as the sandbox wrote them, and nothing else.
    void ExpectOldFilesOnly(const std::string& what) const {
        EXPECT_EQ(folder.Read("questions.txt"), kOldQuestions) << what;
        EXPECT_EQ(folder.Read("mps.txt"), kOldScenes) << what;
        EXPECT_EQ(folder.Read("version.current.dat"), "1.0") << what;
        EXPECT_EQ(folder.Names(), Names({"Korvalen.ini", "mps.txt", "questions.txt",
                                         "version.current.dat", "version.new.dat"}))
            << what;
    }
    // The folder's names, less version.new.dat when it is not there.
    std::vector<std::string> Names(std::vector<std::string> expected) const {
        if (!std::filesystem::exists(folder.File("version.new.dat"))) {
            std::erase(expected, "version.new.dat");
        }
        return expected;
    }

    TempFolder folder;
    LocalHttpServer server;
    Context ctx;
    std::atomic<bool> loaded{false};
    std::unique_ptr<update::Downloader> downloader = update::MakeDownloader(ShortLimits());
};

TEST(DataUpdate, FirstRunCreatesTheVersionFileAndFetchesNothing) {
    Sandbox s(false);
    s.ServeNew("1.1");
    const update::UpdateOutcome outcome = s.Run();
    EXPECT_EQ(outcome.end, UpdateEnd::FirstRun);
    EXPECT_EQ(s.folder.Read("version.current.dat"), "1.0");
    EXPECT_TRUE(s.server.Requests().empty());
    EXPECT_EQ(s.folder.Read("questions.txt"), kOldQuestions);
    // The local questions are loaded all the same.
    EXPECT_TRUE(outcome.questionsLoaded);
    EXPECT_TRUE(s.loaded);
    EXPECT_EQ(s.LoadedKeys(), std::vector<std::string>{"Hall:star"});
    EXPECT_EQ(outcome.text, "Already up to date");
    EXPECT_EQ(outcome.caption, "Status");
}

TEST(DataUpdate, TheSameServerVersionFetchesNoDataFile) {
    // Only the digits count: each of these is version 10, like "1.0".
    for (const char* serverVersion : {"1.0", "10\n", "1.0\r\n", "01.0"}) {
        Sandbox s;
        s.ServeNew(serverVersion);
        const update::UpdateOutcome outcome = s.Run();
        EXPECT_EQ(outcome.end, UpdateEnd::UpToDate) << serverVersion;
        EXPECT_FALSE(std::filesystem::exists(s.folder.File("version.new.dat"))) << serverVersion;
        EXPECT_EQ(s.server.Requests(), std::vector<std::string>{update::kVersionUrlPath});
        s.ExpectOldFilesOnly(serverVersion);
        EXPECT_FALSE(outcome.downloaded);
        EXPECT_EQ(outcome.text, "Already up to date");
        EXPECT_TRUE(outcome.questionsLoaded);
    }
}

TEST(DataUpdate, AnotherServerVersionReplacesBothFilesAndAdvancesTheVersion) {
    // Any difference counts, a lower number too.
    for (const char* serverVersion : {"1.1", "0.9"}) {
        Sandbox s;
        s.ServeNew(serverVersion);
        const update::UpdateOutcome outcome = s.Run();
        EXPECT_EQ(outcome.end, UpdateEnd::Downloaded) << serverVersion;
        EXPECT_TRUE(outcome.downloaded);
        EXPECT_EQ(s.folder.Read("questions.txt"), kNewQuestions);
        EXPECT_EQ(s.folder.Read("mps.txt"), kNewScenes);
        EXPECT_EQ(s.folder.Read("version.current.dat"), serverVersion);
        // No version.new.dat and no temporary file is left.
        EXPECT_EQ(s.folder.Names(),
                  (std::vector<std::string>{"Korvalen.ini", "mps.txt", "questions.txt",
                                            "version.current.dat"}));
        EXPECT_EQ(s.LoadedKeys(), (std::vector<std::string>{"Attic:popbox", "Attic:star"}));
        EXPECT_EQ(outcome.text, "Download Complete");
        EXPECT_EQ(outcome.caption, "Success");

        // The next run finds the versions equal.
        EXPECT_EQ(s.Run().end, UpdateEnd::UpToDate) << serverVersion;
    }
}

TEST(DataUpdate, AFailedOrMalformedDownloadKeepsTheOldFiles) {
    struct Case {
        const char* name;
        const char* path; // the server file that goes wrong; null: version missing
        Reply reply;
        const char* logged;
    };
    Reply notFound = Body("gone");
    notFound.status = 404;
    Reply cutShort = Body(kNewQuestions);
    cutShort.kind = Reply::Kind::CutShort;
    Reply stall;
    stall.kind = Reply::Kind::Stall;
    const Case cases[] = {
        {"no version file on the server", nullptr, {}, "velmora.version.dat: "},
        // Not "404" alone: the test server's port may hold those digits.
        {"questions answered 404", update::kQuestionUrlPath, notFound,
         "velmora.questions.txt: the server answered 404"},
        {"questions cut short", update::kQuestionUrlPath, cutShort, "velmora.questions.txt: "},
        {"questions too big", update::kQuestionUrlPath, Body(std::string(80u << 10, 'x')),
         "more than 65536 bytes"},
        {"questions stall", update::kQuestionUrlPath, stall, "velmora.questions.txt: "},
        {"questions without a record", update::kQuestionUrlPath, Body("Hall:star only\n"),
         "holds no question"},
        {"questions are binary junk", update::kQuestionUrlPath, Body(BinaryJunk(4096)),
         "velmora.questions.txt gave a malformed file: it is not plain text: "},
        {"questions are a portal's page", update::kQuestionUrlPath, Body(kPortalPage),
         "velmora.questions.txt gave a malformed file: 2 of 2 records are malformed, the first "
         "at line 1 \"<!DOCTYPE html>\" is not a question key"},
        {"questions in UTF-16", update::kQuestionUrlPath,
         Body(std::string("\xFF\xFEH\0a\0l\0l\0:\0", 12) + kNewQuestions),
         "it is not plain text: UTF-16 text"},
        {"scene list with a NUL byte", update::kSceneListUrlPath,
         Body(std::string("Attic:0x00000002\0\n", 18)),
         "it is not plain text (a NUL byte on line 1)"},
        {"scene list is binary junk", update::kSceneListUrlPath, Body(BinaryJunk(4096)),
         "velmora.mps.txt gave a malformed file: it is not plain text ("},
        {"scene list is a portal's page", update::kSceneListUrlPath, Body(kPortalPage),
         "velmora.mps.txt gave a malformed file: it is not a scene list: 5 of 5 lines are not "
         "\"name:ids\" lines, the first at line 1 \"<!DOCTYPE html>\""},
        {"version file is a portal's page", update::kVersionUrlPath, Body(kPortalPage),
         "velmora.version.dat gave a malformed file: it is not a version: line 1 "
         "\"<!DOCTYPE html>\" is not digits and dots"},
        {"version file is binary junk", update::kVersionUrlPath, Body(BinaryJunk(64)),
         "velmora.version.dat gave a malformed file: it is not a version: line 1 "},
        {"version file with words", update::kVersionUrlPath, Body("v1.1 (new scenes)"),
         "it is not a version: line 1 \"v1.1 (new scenes)\" is not digits and dots"},
        {"version file of two lines", update::kVersionUrlPath, Body("1.1\n1.2\n"),
         "it is not a version: line 2 \"1.2\" follows the version"},
    };
    for (const Case& c : cases) {
        Sandbox s;
        s.ServeNew("1.1");
        if (c.path) {
            s.server.Serve(c.path, c.reply);
        } else {
            s.server.Serve(update::kVersionUrlPath, notFound);
        }
        LogCatcher log;
        const update::UpdateOutcome outcome = s.Run();
        EXPECT_EQ(outcome.end, UpdateEnd::Failed) << c.name;
        s.ExpectOldFilesOnly(c.name);
        EXPECT_EQ(log.CountContaining(c.logged), 1) << c.name;
        EXPECT_EQ(log.CountContaining("the old data files are kept"), 1) << c.name;
        // The old questions are still read, and the user is not told of success.
        EXPECT_EQ(s.LoadedKeys(), std::vector<std::string>{"Hall:star"}) << c.name;
        EXPECT_FALSE(outcome.downloaded) << c.name;
        EXPECT_EQ(outcome.text, "Download Failed") << c.name;
        EXPECT_EQ(outcome.caption, "Status") << c.name;
    }
}

// A download killed with the program leaves its temporary file beside the
// data files; the next run clears those, and only those.
TEST(DataUpdate, PartialDownloadsOfAKilledRunAreRemoved) {
    Sandbox s;
    s.ServeNew("1.0");
    for (const char* name : {"questions.txt.0123456789abcdef.part", "mps.txt.fedcba9876543210.part",
                             "version.new.dat.00000000000000ff.part", "questions.txt.part",
                             "notes.part", "Korvalen.ini.0123456789abcdef.part"}) {
        s.folder.Write(name, "Hall:st");
    }
    LogCatcher log;
    EXPECT_EQ(s.Run().end, UpdateEnd::UpToDate);
    EXPECT_EQ(s.folder.Names(),
              (std::vector<std::string>{"Korvalen.ini", "Korvalen.ini.0123456789abcdef.part",
                                        "mps.txt", "notes.part", "questions.txt",
                                        "questions.txt.part", "version.current.dat"}));
    EXPECT_EQ(log.CountContaining("left by an interrupted download"), 3);
    EXPECT_EQ(log.CountContaining("removed questions.txt.0123456789abcdef.part"), 1);
}

// The run's outcome carries why no question was loaded, for the status line.
TEST(DataUpdate, TheOutcomeSaysWhyNoQuestionWasLoaded) {
    Sandbox s;
    s.ServeNew("1.0");
    s.folder.Write("questions.txt", std::string("\xFF\xFEH\0a\0l\0l\0", 10));
    LogCatcher log;
    const update::UpdateOutcome outcome = s.Run();
    EXPECT_EQ(outcome.end, UpdateEnd::UpToDate);
    EXPECT_FALSE(outcome.questionsLoaded);
    EXPECT_EQ(outcome.questionsProblem, "questions.txt is not plain text (UTF-16 text)");
}

TEST(DataUpdate, NoServerAddressMeansNoNetwork) {
    for (const char* ini :
         {"", "[UPDATE]\nServer:=\n", "[GENERAL]\nServer:=http://127.0.0.1:1\n"}) {
        Sandbox s;
        s.ServeNew("1.1");
        s.folder.Write("Korvalen.ini", ini);
        LogCatcher log;
        const update::UpdateOutcome outcome = s.Run();
        EXPECT_EQ(outcome.end, UpdateEnd::NoServer) << ini;
        EXPECT_TRUE(s.server.Requests().empty()) << ini;
        s.ExpectOldFilesOnly(ini);
        EXPECT_TRUE(outcome.questionsLoaded);
        EXPECT_EQ(log.CountContaining("no update server"), 1) << ini;
        EXPECT_EQ(outcome.text, "No update server set");
    }
}

} // namespace
