// Play records: name marks, upload body, scrambling and the "solution" file cycle.
#include "game/record.h"

#include <gtest/gtest.h>

#include "support/files.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = boost::filesystem;

namespace
{
// These tests follow a play record from its construction through the queue, the scrambled
// "solution" file and the upload. The first groups use records, queues and files on their own,
// each file in a temporary folder that goes away with the test. The later group works through the
// shared g_Game: an attempt on the board becomes a record, and the two consent flags decide
// whether it is queued, uploaded or dropped. Reading the file also empties it, so records taken at
// a start live only in memory until they are sent or flushed back at exit.
const std::string kNarrowRow(32, '#');
const std::string kWideRow(64, '#');

// The random folder name keeps test runs apart. The destructor removes the folder with the
// error_code overload, so a failed removal does not throw while a test is ending.
struct TempDir
{
    TempDir() : path(fs::temp_directory_path() / fs::unique_path("mirvok-rec-%%%%%%")) { fs::create_directories(path); }
    ~TempDir() { boost::system::error_code ec; fs::remove_all(path, ec); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    fs::path path;
};

// The layout is narrow and has no author, so the name stays "Cellar" without marks and can be
// compared directly.
C_LevelRecord sample(const std::string& moves, std::uint32_t level = 3)
{
    return C_LevelRecord(level, false, "Cellar", "", kNarrowRow + "\n" + kNarrowRow + "\n", moves, true, 12.5);
}
} // namespace

TEST(LevelRecord, NameMarksFollowWidthAndAuthor)
{
    struct Case { std::string data; std::string author; std::string expected; };
    // The width is the length up to the first line feed: two narrow rows hold 65 characters
    // together but still count as 32. A width of 35 adds no mark and 36 adds one; an author adds
    // another, so a wide level by Ann gets two.
    const Case cases[] = {
        {kNarrowRow + "\n" + kNarrowRow, "", "Cellar"},
        {kNarrowRow + "\n", "Ann", "*Cellar"},
        {kWideRow + "\n" + kWideRow, "", "*Cellar"},
        {kWideRow + "\n", "Ann", "**Cellar"},
        {std::string(36, '#'), "", "*Cellar"},      // no line feed: the whole length counts
        {std::string(35, '#'), "", "Cellar"},
        {"", "", "Cellar"},                        // the secret level keeps no layout
    };
    for (const Case& c : cases)
    {
        C_LevelRecord r(1, true, "Cellar", c.author, c.data, "UD", false, 1);
        EXPECT_EQ(r.name, c.expected) << c.data.size() << " " << c.author;
    }
}

TEST(LevelRecord, DefaultAndQueries)
{
    C_LevelRecord empty;
    EXPECT_EQ(empty.getLevel(), 0u);
    EXPECT_EQ(empty.name, "error");
    EXPECT_TRUE(empty.isEmpty());
    C_LevelRecord r(7, true, "X", "", "", " ", true, 2);
    EXPECT_EQ(r.getLevel(), 7u);
    EXPECT_TRUE(r.isUserLevel());
    EXPECT_TRUE(r.isCompleted());
    EXPECT_FALSE(r.isEmpty()); // a single waiting turn is a move
}

TEST(LevelRecord, PostBodyWritesSecondsLikeAStream)
{
    struct Case { long double seconds; const char* tail; };
    // A stream's default is six significant digits, so 123.4567 is rounded to 123.457 and the
    // seven-digit 1234567 switches to exponent form. The time ends the body with no line feed
    // after it.
    const Case cases[] = {{12.5L, "\n12.5"}, {75, "\n75"}, {123.4567L, "\n123.457"}, {1234567, "\n1.23457e+06"}, {0, "\n0"}};
    for (const Case& c : cases)
    {
        C_LevelRecord r(1, false, "Cellar", "Ann", "ab\ncd", "UUL R", false, c.seconds);
        EXPECT_EQ(r.getPostData(), std::string("*Cellar\nAnn\nab\ncd\nUUL R") + c.tail);
    }
}

TEST(LevelRecord, ScramblingTurnsLettersOnlyAndComesBack)
{
    // The sample mixes runs of one letter, both ends of the alphabet in both cases, and characters
    // that have to stay as they are: spaces, a line feed, digits and a dash.
    const std::string moves = "UDLR  UUUDDDRRRLLL \nzaZA09-";
    C_LevelRecord r = sample(moves);
    r.encrypt();
    EXPECT_NE(r.solution, moves);
    // Equal length is asserted first because the loop indexes both strings with the same i.
    ASSERT_EQ(r.solution.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        const char c = moves[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter)
        {
            EXPECT_NE(r.solution[i], c) << i;
            // A letter has to change but keep its case, even at the end of the alphabet. The casts
            // matter because islower is undefined for negative char values.
            EXPECT_EQ(std::islower(static_cast<unsigned char>(r.solution[i])) != 0,
                      std::islower(static_cast<unsigned char>(c)) != 0) << i;
        }
        else
            EXPECT_EQ(r.solution[i], c) << i;
    }
    r.decrypt();
    EXPECT_EQ(r.solution, moves);
}

TEST(SaveQueue, PushesBeyondTheReserveAndPopsInOrder)
{
    // The 2 is only a starting reserve: 150 pushes have to fit and come back in push order.
    C_SaveQueue queue(2);
    for (std::uint32_t i = 1; i <= 150; ++i)
        queue.push(sample("U", i));
    std::vector<C_LevelRecord> all = queue.popAll();
    ASSERT_EQ(all.size(), 150u);
    for (std::uint32_t i = 0; i < 150; ++i)
        EXPECT_EQ(all[i].getLevel(), i + 1);
    // popAll also empties the queue, so a second call returns nothing.
    EXPECT_TRUE(queue.popAll().empty());
}

TEST(SaveQueue, ManyThreadsPushAtOnceAndNothingIsLost)
{
    C_SaveQueue queue;
    const std::uint32_t perThread = 500;
    std::vector<std::thread> pushers;
    for (std::uint32_t t = 0; t < 4; ++t)
        pushers.emplace_back([&queue, t, perThread] {
            for (std::uint32_t i = 0; i < perThread; ++i)
                queue.push(sample("U", t * perThread + i));
        });
    // All pushes have to be finished before popAll, or the count could fall short.
    for (std::thread& p : pushers)
        p.join();
    std::vector<C_LevelRecord> all = queue.popAll();
    ASSERT_EQ(all.size(), 4 * perThread);
    std::vector<bool> seen(4 * perThread, false);
    for (const C_LevelRecord& r : all)
    {
        // This bound protects the index into seen. With 2000 records, all below 2000 and none
        // repeated, each number must have arrived exactly once.
        ASSERT_LT(r.getLevel(), 4 * perThread);
        EXPECT_FALSE(seen[r.getLevel()]);
        seen[r.getLevel()] = true;
    }
}

TEST(SolutionFile, WriteReadBlankCycleKeepsEveryRecord)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    std::vector<C_LevelRecord> records = {sample("UUDL R", 1), sample("RRRR", 2), sample("D", 3)};
    records[1].author = "Ann";
    // This value needs more than the six digits of the upload body, which would write it as 1e+06,
    // so the file has to keep greater precision. The quarter is exact in binary, which allows an
    // exact comparison below.
    records[2].seconds = 1e6L + 0.25L;
    ASSERT_TRUE(saveUsageFile(path, records));

    // Stored scrambled: the plain move strings do not appear in the file.
    const std::string stored = readFile(path);
    EXPECT_EQ(stored.find("UUDL R"), std::string::npos);
    EXPECT_EQ(stored.find("RRRR"), std::string::npos);
    // No ".new" file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(path + ".new"));

    std::vector<C_LevelRecord> back = loadAndDeleteUsageFile(path);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back[i].getLevel(), records[i].getLevel());
        EXPECT_EQ(back[i].name, records[i].name);
        EXPECT_EQ(back[i].author, records[i].author);
        EXPECT_EQ(back[i].levelData, records[i].levelData);
        // The moves are compared with the caller's list, so this also shows that saving scrambles
        // a copy and leaves records plain.
        EXPECT_EQ(back[i].solution, records[i].solution);
        EXPECT_EQ(back[i].completed, records[i].completed);
        EXPECT_EQ(back[i].seconds, records[i].seconds);
    }
    // The file is now an empty list, still readable.
    EXPECT_TRUE(fs::exists(path));
    // The first load blanked the file, so the second one finds no records, and they cannot be sent
    // twice.
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    EXPECT_TRUE(fs::exists(path));
}

TEST(SolutionFile, MissingFileGivesNothing)
{
    TempDir dir;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadAndDeleteUsageFile(dir.file("solution")).empty());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("File not found.\n"), std::string::npos);
    // Reading must not create the file when there was none.
    EXPECT_FALSE(fs::exists(dir.file("solution")));
}

TEST(SolutionFile, DamagedFileHandsOnWholeRecordsAndIsKeptAside)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {sample("UUDD", 1), sample("LLRR", 2)}));
    const std::string whole = readFile(path);
    // Cut the file just before the second record's moves.
    const std::string::size_type secondMoves = whole.rfind(" 4 ");
    ASSERT_NE(secondMoves, std::string::npos);
    const std::string cut = whole.substr(0, secondMoves);
    {
        // The inner block closes the stream, so the shortened text is on disk before it is loaded.
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << cut;
    }
    testing::internal::CaptureStderr();
    std::vector<C_LevelRecord> back = loadAndDeleteUsageFile(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error when de-serializing solution: "), std::string::npos);
    // Only the first record was read to its end; the second lacks its moves and is not handed on.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].solution, "UUDD"); // unscrambled, like every record handed on
    // Nothing the damaged file held is destroyed by the next write.
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(fs::exists(path + ".bad"));
    EXPECT_EQ(readFile(path + ".bad"), cut);

    // A second damaged file does not replace the first one kept aside.
    {
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << "garbage";
    }
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    EXPECT_EQ(readFile(path + ".bad"), cut);
    // With ".bad" already taken, the new damaged file gets the next free name, and both contents
    // survive.
    EXPECT_EQ(readFile(path + ".bad1"), "garbage");
}

TEST(SolutionFile, HostileCountDoesNotAllocateUpFront)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {}));
    std::string text = readFile(path);
    // The empty list ends in its count and the item version: claim a huge count.
    const std::string::size_type at = text.rfind(" 0 ");
    ASSERT_NE(at, std::string::npos);
    // Only the three characters of the count are replaced, so the rest of the archive stays well
    // formed and the reader does get as far as using the number.
    text.replace(at, 3, " 4000000000000 ");
    {
        std::ofstream out(path.c_str(), std::ios::trunc);
        out << text;
    }
    testing::internal::CaptureStderr();
    // The load has to run out of data and return nothing, rather than reserve room for that many
    // records first.
    EXPECT_TRUE(loadAndDeleteUsageFile(path).empty());
    // The capture has to be ended even though its text is not needed, because a second
    // CaptureStderr may not start while one is active.
    testing::internal::GetCapturedStderr();
}

TEST(SolutionFile, UnwritableFolderReportsFailure)
{
    testing::internal::CaptureStderr();
    // A folder that does not exist fails for root too, which a write-protected one would not.
    EXPECT_FALSE(saveUsageFile("/nonexistent-folder-mirvok/solution", {sample("U")}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File not found.\n"), std::string::npos);
}

// ---------------------------------------------------------------- the controller's side

#include "game/game.h"
#include "game/loopback_server.h"
#include "game/network.h"

namespace
{
// A private support folder, the three consent flags and a clean queue.
class RecordFlowTest : public testing::Test
{
protected:
    // g_Game and the static settings outlive each test, so the old values are kept for TearDown.
    // The queue and the board are emptied so that counts start at zero, and the narrow layout
    // keeps the record name free of marks.
    void SetUp() override
    {
        oldSupport = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = dir.path.string() + "/";
        oldFlags[0] = C_Game::sendUsage.load();
        oldFlags[1] = C_Game::prefsSaved.load();
        oldHost = C_Network::getHost();
        oldPort = C_Network::getPort();
        g_Game.saveQueue->popAll();
        g_Game.board.clear();
        g_Game.board.setLevelName("Cellar");
        g_Game.board.levelData = kNarrowRow + "\n";
    }
    void TearDown() override
    {
        // TearDown runs before the dir member is destroyed, so the support path is back in place
        // by the time the temporary folder disappears.
        C_FileIO::appSuppPath = oldSupport;
        C_Game::sendUsage = oldFlags[0];
        C_Game::prefsSaved = oldFlags[1];
        C_Network::setServer(oldHost, oldPort);
        g_Game.saveQueue->popAll();
        g_Game.board.clear();
    }
    // The two flags pick one of three ways: unconfirmed preferences queue the record, confirmed
    // with sending on uploads it, and confirmed with sending off drops it.
    void consent(bool prefsSaved, bool sendUsage)
    {
        C_Game::prefsSaved = prefsSaved;
        C_Game::sendUsage = sendUsage;
    }
    // One attempt with these moves, as a death or a restart records it.
    void attempt(const std::string& moves)
    {
        // The moves have to be on the board first, because sendUsageData builds the record from
        // it.
        g_Game.board.solution = moves;
        g_Game.sendUsageData();
    }

    TempDir dir;
    std::string oldSupport;
    bool oldFlags[2];
    std::string oldHost;
    std::string oldPort;
};
} // namespace

TEST_F(RecordFlowTest, AttemptsAreQueuedOnlyBeforeThePreferencesAreConfirmed)
{
    // Never confirmed: kept whatever the sending switch says.
    consent(false, true);
    attempt("UUR");
    consent(false, false);
    attempt("D");
    attempt(""); // no move made: nothing at all
    std::vector<C_LevelRecord> queued = g_Game.saveQueue->popAll();
    // Three attempts give two records, as the one without moves adds nothing.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].solution, "UUR");
    EXPECT_EQ(queued[1].solution, "D");
    EXPECT_EQ(queued[0].name, "Cellar");

    // Confirmed with sending off: dropped.
    consent(true, false);
    attempt("LL");
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, ConfirmedSendingUploadsOnItsOwnThread)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    consent(true, true);
    // Earlier tests may have left entries in the shared thread list, so only the growth is
    // checked.
    const std::size_t threadsBefore = g_Game.threads.size();
    testing::internal::CaptureStderr();
    attempt("RRD ");
    // The upload runs on another thread, so the test waits for the request and its answer before
    // it ends the capture and looks at the queue.
    std::vector<std::string> got = server.waitForRequests(1);
    EXPECT_TRUE(server.waitForAnswers(1));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("&level=1&user=no&complete=no"), std::string::npos);
    // The trailing space is a waiting turn and has to survive; the line feeds are the body's
    // separators around the moves.
    EXPECT_NE(got[0].find("\nRRD \n"), std::string::npos); // moves go out unscrambled
    EXPECT_EQ(g_Game.threads.size(), threadsBefore + 1);
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, UnconfirmedRecordsTravelFromRunToRun)
{
    consent(false, false);
    attempt("UU");
    attempt("DD");
    attempt("L R");
    testing::internal::CaptureStderr();
    g_Game.flushSaveQueue(); // exit
    // The support path is this test's folder, so the flushed file can be read from it directly.
    std::string stored = dir.read("solution");
    EXPECT_EQ(stored.find("L R"), std::string::npos);

    // Next start: read and blanked on the main thread, then handed to the sender.
    std::shared_ptr<std::vector<C_LevelRecord>> records = g_Game.takeStoredRecords();
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[2].solution, "L R");
    // An empty result here shows that takeStoredRecords has blanked the file. From now on the
    // three records exist only in memory.
    EXPECT_TRUE(loadAndDeleteUsageFile(C_FileIO::appSuppPath + "solution").empty());
    // Called directly and not on a worker, so the queue and the log are complete when it returns.
    C_Game::sendAllUsageData(records);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Not sending, so save back to file.\n"), std::string::npos);
    EXPECT_EQ(log.find("Attempting to send sols"), std::string::npos);

    // Queued again, so the next exit writes them back.
    std::vector<C_LevelRecord> again = g_Game.saveQueue->popAll();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].solution, "UU");
    EXPECT_EQ(again[1].solution, "DD");
}

TEST_F(RecordFlowTest, EmptyQueueStillRewritesTheFile)
{
    // A record is already in the file, and flushing an empty queue has to replace it. The flush
    // overwrites and does not append, so stored records must be taken out at the start or they are
    // lost at exit.
    ASSERT_TRUE(saveUsageFile(C_FileIO::appSuppPath + "solution", {sample("UD")}));
    testing::internal::CaptureStderr();
    g_Game.flushSaveQueue();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loadAndDeleteUsageFile(C_FileIO::appSuppPath + "solution").empty());
}

TEST_F(RecordFlowTest, ConfirmedStartSendsStoredRecordsOneAfterTheOther)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    consent(true, true);
    auto records = std::make_shared<std::vector<C_LevelRecord>>(
        std::vector<C_LevelRecord>{sample("UU", 5), sample("RR", 6)});
    testing::internal::CaptureStderr();
    // Running on the test's own thread keeps the log lines in a fixed order, which the exact
    // comparison needs.
    C_Game::sendAllUsageData(records);
    const std::string log = testing::internal::GetCapturedStderr();
    // Each send is logged before it starts and has ended before the next.
    const std::string one = "Attempting to send sols\n/mirvok/data.php?version=23&level=5&user=no&complete=yes\n"
                            "Sent successfully.\n";
    const std::string two = "Attempting to send sols\n/mirvok/data.php?version=23&level=6&user=no&complete=yes\n"
                            "Sent successfully.\n";
    EXPECT_EQ(log, one + two);
    EXPECT_EQ(server.waitForRequests(2).size(), 2u);
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, StartWithoutConsentStartsNoWorker)
{
    ASSERT_TRUE(saveUsageFile(C_FileIO::appSuppPath + "solution", {sample("UU", 1), sample("DD", 2)}));
    C_Game::checkUpdates = true;
    // Update checks and sending are both switched on, yet unconfirmed preferences alone have to
    // hold back both.
    consent(false, true);
    const std::size_t threadsBefore = g_Game.threads.size();
    // Cleared first, so that the check below speaks only about this call.
    g_Game.updateThread.reset();
    testing::internal::CaptureStderr();
    g_Game.startWorkers();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_Game.threads.size(), threadsBefore);
    EXPECT_FALSE(g_Game.updateThread);
    EXPECT_NE(log.find("Not sending, so save back to file.\n"), std::string::npos);
    EXPECT_EQ(g_Game.saveQueue->popAll().size(), 2u); // back in the queue for the exit
    // The file was emptied although nothing was sent; the two records now wait in the queue for
    // the flush.
    EXPECT_TRUE(loadAndDeleteUsageFile(C_FileIO::appSuppPath + "solution").empty());
}

TEST_F(RecordFlowTest, StartWithConsentSendsAndChecksOnWorkers)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    ASSERT_TRUE(saveUsageFile(C_FileIO::appSuppPath + "solution", {sample("UU", 1), sample("DD", 2)}));
    C_Game::checkUpdates = true;
    consent(true, true);
    const std::size_t threadsBefore = g_Game.threads.size();
    testing::internal::CaptureStderr();
    g_Game.startWorkers();
    // Two uploads and one update check make three requests. They come from separate threads, so
    // their order is not fixed and they are counted by kind below.
    std::vector<std::string> got = server.waitForRequests(3);
    EXPECT_TRUE(server.waitForAnswers(3));
    testing::internal::GetCapturedStderr();
    // One worker sends both records in turn, and the update check has its own handle outside this
    // list.
    EXPECT_EQ(g_Game.threads.size(), threadsBefore + 1);
    EXPECT_TRUE(g_Game.updateThread);
    ASSERT_EQ(got.size(), 3u);
    int uploads = 0, checks = 0;
    for (const std::string& r : got)
    {
        // rfind with position 0 can match only at the start, so each comparison adds 1 for a
        // request of that kind and 0 otherwise.
        uploads += r.rfind("POST /mirvok/data.php", 0) == 0;
        checks += r.rfind("GET /mirvok/update.php", 0) == 0;
    }
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(checks, 1);
    // Dropped only after all three answers have been waited for, so the next test starts without a
    // handle.
    g_Game.updateThread.reset();
}
