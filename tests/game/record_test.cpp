// Play records: name marks, upload body, scrambling and the "solution" file cycle.
#include "game/record.h"

#include <gtest/gtest.h>

#include "support/files.h"

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "game/safefile.h"
#include "support/child.h"

namespace fs = boost::filesystem;

namespace
{
// Layout rows for the name marks. A 32-character row leaves the name unmarked and a 64-character
// row adds a star; the threshold cases below put the edge between 35 and 36.
const std::string kNarrowRow(32, '#');
const std::string kWideRow(64, '#');

// A folder of its own for one test, made on construction and deleted with all its contents on
// destruction. The random part of the name keeps parallel runs apart, and the error_code form of
// remove_all reports failure without throwing out of the destructor.
struct TempDir
{
    TempDir() : path(fs::temp_directory_path() / fs::unique_path("mirvok-rec-%%%%%%")) { fs::create_directories(path); }
    ~TempDir() { boost::system::error_code ec; fs::remove_all(path, ec); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    fs::path path;
};

// A completed built-in level, narrow and without an author, so its name stays "Cellar" with no
// star. The damaged-length test searches the file for exactly that name with its length 6, so a
// change here must be carried over there.
C_LevelRecord sample(const std::string& moves, std::uint32_t level = 3)
{
    return C_LevelRecord(level, false, "Cellar", "", kNarrowRow + "\n" + kNarrowRow + "\n", moves, true, 12.5);
}
} // namespace

// One star is added for a wide layout and one for an author, so both together give two. Width is
// the length of the first row, up to the line feed.
TEST(LevelRecord, NameMarksFollowWidthAndAuthor)
{
    struct Case { std::string data; std::string author; std::string expected; };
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

// The body is name, author, layout, moves and seconds, joined by line feeds. The star comes from
// the author alone, as the row "ab" is narrow. Seconds have a stream's default six significant
// digits: 123.4567 becomes 123.457 and 1234567 becomes 1.23457e+06.
TEST(LevelRecord, PostBodyWritesSecondsLikeAStream)
{
    struct Case { long double seconds; const char* tail; };
    const Case cases[] = {{12.5L, "\n12.5"}, {75, "\n75"}, {123.4567L, "\n123.457"}, {1234567, "\n1.23457e+06"}, {0, "\n0"}};
    for (const Case& c : cases)
    {
        C_LevelRecord r(1, false, "Cellar", "Ann", "ab\ncd", "UUL R", false, c.seconds);
        EXPECT_EQ(r.getPostData(), std::string("*Cellar\nAnn\nab\ncd\nUUL R") + c.tail);
    }
}

// Scrambling works in place and keeps the length. Each letter becomes another letter of the same
// case, while spaces, line feeds, digits and signs stay, so a waiting turn is still a space in the
// scrambled text.
TEST(LevelRecord, ScramblingTurnsLettersOnlyAndComesBack)
{
    const std::string moves = "UDLR  UUUDDDRRRLLL \nzaZA09-";
    C_LevelRecord r = sample(moves);
    r.encrypt();
    EXPECT_NE(r.solution, moves);
    // Has to stop the test on failure, because the loop indexes the scrambled text by positions of
    // the original.
    ASSERT_EQ(r.solution.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        const char c = moves[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter)
        {
            EXPECT_NE(r.solution[i], c) << i;
            // The casts matter: islower is undefined for a negative char value.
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
    // The 2 is only a reserve and not a limit: 150 pushes have to make the queue grow without
    // dropping or reordering anything.
    C_SaveQueue queue(2);
    for (std::uint32_t i = 1; i <= 150; ++i)
        queue.push(sample("U", i));
    std::vector<C_LevelRecord> all = queue.popAll();
    ASSERT_EQ(all.size(), 150u);
    for (std::uint32_t i = 0; i < 150; ++i)
        EXPECT_EQ(all[i].getLevel(), i + 1);
    // popAll hands over the records and leaves the queue empty, which the fixtures rely on to
    // clean the shared queue between tests.
    EXPECT_TRUE(queue.popAll().empty());
}

TEST(SaveQueue, ManyThreadsPushAtOnceAndNothingIsLost)
{
    C_SaveQueue queue;
    const std::uint32_t perThread = 500;
    std::vector<std::thread> pushers;
    // Thread t pushes levels t * 500 to t * 500 + 499, so the four threads cover 0 to 1999 with no
    // number used twice. The loop variable t is captured by value, since it changes while the
    // threads run.
    for (std::uint32_t t = 0; t < 4; ++t)
        pushers.emplace_back([&queue, t, perThread] {
            for (std::uint32_t i = 0; i < perThread; ++i)
                queue.push(sample("U", t * perThread + i));
        });
    // All pushers must have ended before popAll, or records pushed later would be missing from the
    // count.
    for (std::thread& p : pushers)
        p.join();
    std::vector<C_LevelRecord> all = queue.popAll();
    ASSERT_EQ(all.size(), 4 * perThread);
    std::vector<bool> seen(4 * perThread, false);
    for (const C_LevelRecord& r : all)
    {
        // Guards the index into seen. With 2000 records, none out of range and none seen twice,
        // every pushed record must be there.
        ASSERT_LT(r.getLevel(), 4 * perThread);
        EXPECT_FALSE(seen[r.getLevel()]);
        seen[r.getLevel()] = true;
    }
}

TEST(SolutionFile, RecordsComeBackWholeAndStayInTheFile)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    std::vector<C_LevelRecord> records = {sample("UUDL R", 1), sample("RRRR", 2), sample("D", 3)};
    records[1].author = "Ann";
    // 1000000.25 needs nine significant digits. Written with a stream's default six it would come
    // back as 1000000, and the exact comparison of seconds below would fail.
    records[2].seconds = 1e6L + 0.25L;
    ASSERT_TRUE(saveUsageFile(path, records));

    // Stored scrambled: the plain move strings do not appear in the file.
    const std::string stored = readFile(path);
    EXPECT_EQ(stored.find("UUDL R"), std::string::npos);
    EXPECT_EQ(stored.find("RRRR"), std::string::npos);

    // The second pass shows that the first one neither removed records nor rewrote the file, whose
    // bytes are compared after each read.
    for (int run = 0; run < 2; ++run)
    {
        // Reading changes nothing: the records are in the file until they are sent.
        std::vector<C_LevelRecord> back = loadUsageFile(path);
        ASSERT_EQ(back.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(back[i].sameAttempt(records[i])) << i;
            EXPECT_EQ(back[i].solution, records[i].solution);
            EXPECT_EQ(back[i].seconds, records[i].seconds);
            // A loaded record is marked as having its copy in the file. The flow test further down
            // hands such a record to a failing upload and expects no second copy in the file or
            // the queue.
            EXPECT_TRUE(back[i].stored);
        }
        EXPECT_EQ(readFile(path), stored);
    }
    // No temporary file is left beside it.
    for (fs::directory_iterator it(dir.path), end; it != end; ++it)
        EXPECT_EQ(it->path().filename().string().find(".new"), std::string::npos) << it->path();
}

TEST(SolutionFile, AddingAndTakingOutKeepTheRest)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadUsageFile(path).empty()); // no file yet
    // A missing file is only that: no error text follows.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\nFile not found.\nWe loaded 0 sols.\n"), std::string::npos);
    // Looking for records must not create an empty file as a side effect.
    EXPECT_FALSE(fs::exists(path));

    ASSERT_TRUE(addToUsageFile(path, {sample("UU", 1), sample("DD", 2)}));
    ASSERT_TRUE(addToUsageFile(path, {sample("LL", 3)}));
    // Built anew rather than taken from the file: removal finds the record by its content, not by
    // identity.
    C_LevelRecord sent = sample("DD", 2);
    ASSERT_TRUE(removeFromUsageFile(path, sent));
    std::vector<C_LevelRecord> left = loadUsageFile(path);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].solution, "UU");
    EXPECT_EQ(left[1].solution, "LL");
    // Another attempt with other moves, or another time, is another record.
    C_LevelRecord other = sample("UU", 1);
    other.seconds = 13;
    // Nothing matches, as 13 seconds is not 12.5. That still counts as success, and both records
    // stay.
    EXPECT_TRUE(removeFromUsageFile(path, other));
    EXPECT_EQ(loadUsageFile(path).size(), 2u);
}

TEST(SolutionFile, TwoGamesAddingAtOnceKeepEachOthersRecords)
{
    // Every change re-reads the file under the lock: without it, one game's
    // write would replace the other's records.
    TempDir dir;
    const std::string path = dir.file("solution");
    // Three writers add 15 records each, numbered from 1000, 2000 and 3000. The ranges do not
    // overlap, so 45 distinct levels at the end mean that nothing was lost or written twice.
    const std::uint32_t each = 15;
    auto addMany = [&](std::uint32_t first) {
        bool ok = true;
        // The call stands before "&& ok" so that it still runs after an earlier failure; the other
        // way round, one failure would skip all later additions.
        for (std::uint32_t i = 0; i < each; ++i)
            ok = addToUsageFile(path, {sample("UD", first + i)}) && ok;
        return ok;
    };
    testing::internal::CaptureStderr();
    // The fork comes before the second thread is started. A child gets only the thread that
    // forked, and a lock held by another thread at that moment would stay locked in the child for
    // good.
    const pid_t other = fork();
    if (other == 0)
        _exit(addMany(1000) ? 0 : 1);
    // A second writer within the same process: the lock has to keep threads apart as well as
    // processes.
    std::thread sameGame([&] { EXPECT_TRUE(addMany(2000)); });
    EXPECT_TRUE(addMany(3000));
    sameGame.join();
    // Starts as a value that is not a normal exit with 0, so a waitpid that fails does not pass
    // for success.
    int status = 1;
    waitpid(other, &status, 0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<C_LevelRecord> all = loadUsageFile(path);
    ASSERT_EQ(all.size(), 3 * each);
    std::set<std::uint32_t> levels;
    for (const C_LevelRecord& r : all)
        levels.insert(r.getLevel());
    EXPECT_EQ(levels.size(), 3 * each);
}

TEST(SolutionFile, ADamagedFileIsKeptAsideAndItsWholeRecordsKept)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {sample("UUDD", 1), sample("LLRR", 2)}));
    const std::string whole = readFile(path);
    // Cut the file just before the second record's moves.
    const std::string::size_type secondMoves = whole.rfind(" 4 ");
    ASSERT_NE(secondMoves, std::string::npos);
    const std::string cut = whole.substr(0, secondMoves);
    writeFile(path, cut);
    testing::internal::CaptureStderr();
    std::vector<C_LevelRecord> back = loadUsageFile(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error when de-serializing solution: "), std::string::npos);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].solution, "UUDD"); // unscrambled, like every record handed on
    // The damaged file is kept as it was, and the record read whole is in a fresh file.
    EXPECT_EQ(readFile(path + ".bad"), cut);
    // The rescued record now sits in a readable file, so this load finds one record and no damage.
    ASSERT_EQ(loadUsageFile(path).size(), 1u);

    // A second damaged file does not replace the first one kept aside.
    writeFile(path, "garbage");
    testing::internal::CaptureStderr();
    // Adding reads the file first, finds the garbage and moves it aside, then writes a file with
    // only the new record. That is why the count below is 1.
    EXPECT_TRUE(addToUsageFile(path, {sample("RR", 5)}));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(path + ".bad"), cut);
    EXPECT_EQ(readFile(path + ".bad.1"), "garbage");
    ASSERT_EQ(loadUsageFile(path).size(), 1u);
}

TEST(SolutionFile, NoLengthInTheFileCanAskForGigabytes)
{
    TempDir dir;
    const std::string path = dir.file("solution");
    ASSERT_TRUE(saveUsageFile(path, {sample("UD", 1)}));
    const std::string good = readFile(path);
    // The list's count, and the length of the record's name ("6 Cellar").
    std::string count = good, name = good;
    // The offset 5 leads from the start of " 0 0 1 " to the 1, which is the count. If the pattern
    // were not found, npos + 5 would wrap round to 4, and the check that follows would stop the
    // test before the wrong place is edited.
    const std::string::size_type listCount = count.find(" 0 0 1 ") + 5;
    ASSERT_EQ(count.substr(listCount, 2), "1 ") << good;
    count.replace(listCount, 1, "4000000000000");
    const std::string::size_type nameLength = name.find(" 6 Cellar");
    ASSERT_NE(nameLength, std::string::npos) << good;
    // Replaces the two characters " 6" and leaves "Cellar", so the file claims three thousand
    // million bytes where six follow.
    name.replace(nameLength, 2, " 3000000000");
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {{"a count of four million millions", count}, {"a name of three thousand million bytes", name}};
    for (const auto& c : cases)
    {
        writeFile(path, c.text);
        testing::internal::CaptureStderr();
        const long grown = peakMemoryGrowthMB([&] { loadUsageFile(path); });
        testing::internal::GetCapturedStderr();
        EXPECT_GE(grown, 0) << c.what;
        // Reserving what the file claims would take gigabytes; 50 MB leaves room for ordinary work
        // only.
        EXPECT_LT(grown, 50) << c.what;
        // The same read here: refused as damaged and kept aside.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(loadUsageFile(path).empty()) << c.what;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::exists(path + ".bad")) << c.what;
        // Clears the name for the next case. Otherwise the check for ".bad" would be met by the
        // file left from this one.
        fs::remove(path + ".bad");
    }
    // A file larger than any the game writes is refused before it is read.
    writeFile(path, "");
    // Extends the empty file to one byte over the limit, the smallest size that must be refused,
    // without writing the contents.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(C_FileLimit::RECORDS) + 1), 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadUsageFile(path).empty());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(path + ".bad"));
}

// Both calls report failure through their result instead of throwing, so a caller can hold on to
// the records.
TEST(SolutionFile, UnwritableFolderReportsFailure)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveUsageFile("/nonexistent-folder-mirvok/solution", {sample("U")}));
    EXPECT_FALSE(addToUsageFile("/nonexistent-folder-mirvok/solution", {sample("U")}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error when serializing solution: cannot create"),
              std::string::npos);
}

// ---------------------------------------------------------------- the controller's side

#include "game/fileio.h"
#include "game/game.h"
#include "game/loopback_server.h"
#include "game/network.h"

namespace
{
// A private support folder, the three consent flags and a clean queue.
class RecordFlowTest : public testing::Test
{
protected:
    // g_Game and the network settings are shared by the whole test run, so what is changed here is
    // saved first. Level 1 of the built-in set and a narrow layout fix what the uploads below
    // contain: level=1, user=no and a name without a star.
    void SetUp() override
    {
        oldSupport = C_FileIO::appSuppPath;
        C_FileIO::appSuppPath = dir.path.string() + "/";
        oldFlags[0] = C_Game::sendUsage.load();
        oldFlags[1] = C_Game::prefsSaved.load();
        oldHost = C_Network::getHost();
        oldPort = C_Network::getPort();
        g_Game.saveQueue->popAll();
        oldLevel = g_Game.currentLevel;
        oldDefault = g_Game.defaultLevels;
        g_Game.currentLevel = 1;
        g_Game.defaultLevels = true;
        g_Game.board.clear();
        g_Game.board.setLevelName("Cellar");
        g_Game.board.levelData = kNarrowRow + "\n";
        // Runs for the whole test. Google Test allows one capture of stderr at a time, so tests of
        // this fixture read it through log() and do not start another.
        testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStderr();
        C_FileIO::appSuppPath = oldSupport;
        C_Game::sendUsage = oldFlags[0];
        C_Game::prefsSaved = oldFlags[1];
        C_Network::setServer(oldHost, oldPort);
        g_Game.saveQueue->popAll();
        g_Game.currentLevel = oldLevel;
        g_Game.defaultLevels = oldDefault;
        g_Game.board.clear();
    }
    // What was logged since the last call.
    std::string log()
    {
        const std::string text = testing::internal::GetCapturedStderr();
        // Capturing starts again at once, because TearDown and the next call both need a capture
        // to end.
        testing::internal::CaptureStderr();
        return text;
    }
    void consent(bool prefsSaved, bool sendUsage)
    {
        C_Game::prefsSaved = prefsSaved;
        C_Game::sendUsage = sendUsage;
    }
    // One attempt with these moves, as a death or a restart records it.
    void attempt(const std::string& moves)
    {
        // The record is built from the board, so setting its move string stands in for playing.
        // What happens to the record then depends on the two consent flags.
        g_Game.board.solution = moves;
        g_Game.sendUsageData();
    }
    std::string file() const { return dir.file("solution"); }
    std::vector<std::string> storedMoves()
    {
        // Loading leaves the file alone and returns the moves unscrambled, so this can be called
        // at any point without disturbing the test.
        std::vector<std::string> moves;
        for (const C_LevelRecord& r : loadUsageFile(file()))
            moves.push_back(r.solution);
        return moves;
    }
    // Uploads run on threads of their own and leave the file once confirmed.
    bool fileEmptiesSoon()
    {
        // Up to 200 looks with 50 ms between them, about ten seconds, ending at the first that
        // finds no records.
        for (int i = 0; i < 200; ++i)
        {
            if (storedMoves().empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    TempDir dir;
    std::string oldSupport;
    bool oldFlags[2];
    std::string oldHost;
    std::string oldPort;
    std::uint32_t oldLevel = 1;
    bool oldDefault = true;
};
} // namespace

TEST_F(RecordFlowTest, AttemptsAreKeptOnlyBeforeThePreferencesAreConfirmed)
{
    // Never confirmed: kept whatever the sending switch says, in the file at once.
    consent(false, true);
    attempt("UUR");
    consent(false, false);
    attempt("D");
    attempt(""); // no move made: nothing at all
    EXPECT_EQ(storedMoves(), (std::vector<std::string>{"UUR", "D"}));
    // These records are already in the file; a copy in the queue as well would be written a second
    // time at exit.
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty()) << "nothing waits in memory only";

    // Confirmed with sending off: dropped.
    consent(true, false);
    attempt("LL");
    EXPECT_EQ(storedMoves().size(), 2u);
}

TEST_F(RecordFlowTest, AnUploadKeepsItsRecordInTheFileUntilTheServerHasIt)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    consent(true, true);
    // Counted relative to the start, because earlier tests may have left threads in the shared
    // game object.
    const std::size_t threadsBefore = g_Game.threads.size();
    attempt("RRD ");
    std::vector<std::string> got = server.waitForRequests(1);
    EXPECT_TRUE(server.waitForAnswers(1));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("&level=1&user=no&complete=no"), std::string::npos);
    // The line feeds on both sides show that the trailing space, a waiting turn, is sent too.
    EXPECT_NE(got[0].find("\nRRD \n"), std::string::npos); // moves go out unscrambled
    EXPECT_EQ(g_Game.threads.size(), threadsBefore + 1);
    // The answer having gone out does not mean that the worker has already rewritten the file, so
    // this looks repeatedly.
    EXPECT_TRUE(fileEmptiesSoon());
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, AnUploadOnItsWayIsInTheFileAndAFailureAddsNoCopy)
{
    LoopbackServer silent("", LoopbackServer::Silent);
    C_Network::setServer("127.0.0.1", silent.port());
    consent(true, true);
    attempt("LDR");
    ASSERT_EQ(silent.waitForRequests(1).size(), 1u);
    // The server has the request and has not answered: a kill now loses nothing.
    EXPECT_EQ(storedMoves(), std::vector<std::string>{"LDR"});

    // That record's upload failing (as this one will) leaves the one copy there is.
    LoopbackServer refusing("HTTP/1.0 500 Internal Server Error\r\n\r\n");
    // The first upload is already connected to the silent server, so only the next one goes to
    // this server.
    C_Network::setServer("127.0.0.1", refusing.port());
    const std::vector<C_LevelRecord> kept = loadUsageFile(file());
    ASSERT_EQ(kept.size(), 1u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(C_Network::sendUsageData(kept[0]));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error sending"), std::string::npos);
    EXPECT_EQ(storedMoves(), std::vector<std::string>{"LDR"});
    // The record came from the file, so the failure does not queue it. A fresh record that was
    // never stored does go to the queue, as the network tests show.
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, UnconfirmedRecordsTravelFromRunToRun)
{
    consent(false, false);
    attempt("UU");
    attempt("DD");
    attempt("L R");
    g_Game.flushSaveQueue(); // exit: nothing was waiting in memory
    const std::string stored = dir.read("solution");
    EXPECT_EQ(stored.find("L R"), std::string::npos) << "scrambled";

    // Next start (or a start after a kill): read, and left in the file.
    std::shared_ptr<std::vector<C_LevelRecord>> records = g_Game.takeStoredRecords();
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[2].solution, "L R");
    C_Game::sendAllUsageData(records);
    const std::string text = log();
    EXPECT_NE(text.find("Not sending, so save back to file.\n"), std::string::npos);
    EXPECT_EQ(text.find("Attempting to send sols"), std::string::npos);
    // Neither the exit, the read at the start nor the refused sending may append the records
    // again.
    EXPECT_EQ(storedMoves(), (std::vector<std::string>{"UU", "DD", "L R"})) << "each once";
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, WhatCouldNotBeWrittenWaitsForTheExit)
{
    // No support folder at the time of the attempt: held in memory.
    C_FileIO::appSuppPath = "";
    consent(false, false);
    attempt("UR");
    C_FileIO::appSuppPath = dir.path.string() + "/";
    // Another record reaches the file in the meantime. The exit must add "UR" after it rather than
    // replace the file.
    ASSERT_TRUE(saveUsageFile(file(), {sample("DL")}));
    g_Game.flushSaveQueue();
    EXPECT_EQ(storedMoves(), (std::vector<std::string>{"DL", "UR"}));
    // An exit with nothing waiting leaves the file as it is.
    g_Game.flushSaveQueue();
    EXPECT_EQ(storedMoves().size(), 2u);
}

TEST_F(RecordFlowTest, ConfirmedStartSendsStoredRecordsOneAfterTheOther)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    consent(true, true);
    ASSERT_TRUE(saveUsageFile(file(), {sample("UU", 5), sample("RR", 6)}));
    std::shared_ptr<std::vector<C_LevelRecord>> records = g_Game.takeStoredRecords();
    // Throws away what was logged while loading, so that the comparison below sees the sending
    // alone.
    log();
    C_Game::sendAllUsageData(records);
    // Each send is logged before it starts and has ended before the next.
    const std::string one = "Attempting to send sols\n/mirvok/data.php?version=23&level=5&user=no&complete=yes\n"
                            "Sent successfully.\n";
    const std::string two = "Attempting to send sols\n/mirvok/data.php?version=23&level=6&user=no&complete=yes\n"
                            "Sent successfully.\n";
    // sendAllUsageData runs on this thread, so the log is complete on return. Overlapping sends
    // would mix the level 5 and level 6 lines and break the exact match.
    EXPECT_EQ(log(), one + two);
    EXPECT_EQ(server.waitForRequests(2).size(), 2u);
    EXPECT_TRUE(storedMoves().empty()) << "both confirmed, so both left the file";
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, StartWithoutConsentStartsNoWorker)
{
    ASSERT_TRUE(saveUsageFile(file(), {sample("UU", 1), sample("DD", 2)}));
    C_Game::checkUpdates = true;
    // Both switches are on, for update checks and for sending, but the preferences were never
    // confirmed. That alone must hold back every worker, the update check included.
    consent(false, true);
    const std::size_t threadsBefore = g_Game.threads.size();
    // Drops a thread object left by an earlier test, so that the check below speaks only of this
    // start.
    g_Game.updateThread.reset();
    g_Game.startWorkers();
    EXPECT_EQ(g_Game.threads.size(), threadsBefore);
    EXPECT_FALSE(g_Game.updateThread);
    EXPECT_NE(log().find("Not sending, so save back to file.\n"), std::string::npos);
    EXPECT_EQ(storedMoves(), (std::vector<std::string>{"UU", "DD"})) << "still in the file, once";
    EXPECT_TRUE(g_Game.saveQueue->popAll().empty());
}

TEST_F(RecordFlowTest, StartWithConsentSendsAndChecksOnWorkers)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    C_Network::setServer("127.0.0.1", server.port());
    ASSERT_TRUE(saveUsageFile(file(), {sample("UU", 1), sample("DD", 2)}));
    C_Game::checkUpdates = true;
    consent(true, true);
    const std::size_t threadsBefore = g_Game.threads.size();
    g_Game.startWorkers();
    // Two uploads and one update check. They come from different threads, so their order is open,
    // and the loop below counts them by how each request begins.
    std::vector<std::string> got = server.waitForRequests(3);
    EXPECT_TRUE(server.waitForAnswers(3));
    // One worker sends both records. The update check has its own thread in updateThread, which is
    // not counted in this list.
    EXPECT_EQ(g_Game.threads.size(), threadsBefore + 1);
    EXPECT_TRUE(g_Game.updateThread);
    ASSERT_EQ(got.size(), 3u);
    int uploads = 0, checks = 0;
    for (const std::string& r : got)
    {
        uploads += r.rfind("POST /mirvok/data.php", 0) == 0;
        checks += r.rfind("GET /mirvok/update.php", 0) == 0;
    }
    EXPECT_EQ(uploads, 2);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(fileEmptiesSoon());
    g_Game.updateThread.reset();
}
