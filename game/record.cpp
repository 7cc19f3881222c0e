#include "game/record.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/lockfree/queue.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "framework/boundedinput.h"
#include "game/safefile.h"

BOOST_CLASS_VERSION(C_LevelRecord, 23)

namespace
{
// How far the letters of a stored move string are turned in their alphabet.
const int kRotation = 7;

// Only letters turn: anything else (blanks, line feeds, a stray digit) is left
// alone so that unscrambling always gives back exactly what was scrambled.
char rotate(char c, int by)
{
    char base;
    if (c >= 'a' && c <= 'z')
        base = 'a';
    else if (c >= 'A' && c <= 'Z')
        base = 'A';
    else
        return c;
    int turned = ((c - base + by) % 26 + 26) % 26;
    return static_cast<char>(base + turned);
}
} // namespace

C_LevelRecord::C_LevelRecord()
    : level(0), userLevel(false), name("error"), seconds(0), completed(false)
{
}

C_LevelRecord::C_LevelRecord(std::uint32_t level_, bool userLevel_, const std::string& name_,
                             const std::string& author_, const std::string& levelData_,
                             const std::string& solution_, bool completed_, long double seconds_)
    : level(level_), userLevel(userLevel_), name(name_), author(author_), levelData(levelData_),
      solution(solution_), seconds(seconds_), completed(completed_)
{
    std::string::size_type firstRow = levelData.find('\n');
    if (firstRow == std::string::npos)
        firstRow = levelData.size();
    if (firstRow > 35)
        name = "*" + name;
    if (!author.empty())
        name = "*" + name;
}

void C_LevelRecord::encrypt()
{
    for (char& c : solution)
        c = rotate(c, kRotation);
}

void C_LevelRecord::decrypt()
{
    for (char& c : solution)
        c = rotate(c, -kRotation);
}

std::string C_LevelRecord::getPostData() const
{
    std::ostringstream out;
    out << name << "\n" << author << "\n" << levelData << "\n" << solution << "\n" << seconds;
    return out.str();
}

template <class Archive> void C_LevelRecord::serialize(Archive& ar, const unsigned int)
{
    ar & level;
    ar & userLevel;
    ar & name;
    ar & author;
    ar & levelData;
    ar & solution;
    ar & completed;
    ar & seconds;
}

template void C_LevelRecord::serialize(boost::archive::text_oarchive&, const unsigned int);
template void C_LevelRecord::serialize(boost::archive::text_iarchive&, const unsigned int);

// ---------------------------------------------------------------- queue

struct C_SaveQueue::Impl
{
    explicit Impl(std::size_t reserved) : queue(reserved) {}
    boost::lockfree::queue<C_LevelRecord*> queue;
};

C_SaveQueue::C_SaveQueue(std::size_t reserved) : impl(new Impl(reserved)) {}

C_SaveQueue::~C_SaveQueue()
{
    // Intentionally not freed (see the header): a detached upload thread may
    // push into it after the owner is gone, and the process ends right after.
}

void C_SaveQueue::push(const C_LevelRecord& record)
{
    impl->queue.push(new C_LevelRecord(record));
}

std::vector<C_LevelRecord> C_SaveQueue::popAll()
{
    std::vector<C_LevelRecord> records;
    C_LevelRecord* record = nullptr;
    while (impl->queue.pop(record))
    {
        records.push_back(*record);
        delete record;
    }
    return records;
}

// ---------------------------------------------------------------- the "solution" file

bool C_LevelRecord::sameAttempt(const C_LevelRecord& other) const
{
    const long double gap = seconds > other.seconds ? seconds - other.seconds : other.seconds - seconds;
    const long double scale = seconds > 1 ? seconds : 1;
    return level == other.level && userLevel == other.userLevel && name == other.name && author == other.author &&
           levelData == other.levelData && solution == other.solution && completed == other.completed &&
           gap <= scale * 1e-9L;
}

namespace
{
// Reads what std::vector<C_LevelRecord> writes (its class header, the count,
// the item version, then the items) one item at a time, so that a damaged file
// still yields the records read completely.
struct RecordListReader
{
    std::vector<C_LevelRecord>& out;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        boost::serialization::collection_size_type count(0);
        ar >> count;
        boost::serialization::item_version_type itemVersion(0);
        if (boost::archive::library_version_type(3) < ar.get_library_version())
            ar >> itemVersion;
        for (std::size_t i = 0; i < count; ++i)
        {
            C_LevelRecord record;
            ar >> record;
            out.push_back(record);
        }
    }
};

std::string lockPath(const std::string& path)
{
    return path + ".lock";
}

// The file's records, unscrambled and marked stored, into records. A damaged
// file is kept aside; true then, and the caller writes what was read whole to
// a fresh file.
bool readRecords(const std::string& path, std::vector<C_LevelRecord>& records)
{
    std::string bytes, error;
    const C_ReadResult read = readFileBounded(path, C_FileLimit::RECORDS, bytes, &error);
    if (read == C_ReadResult::Missing || read == C_ReadResult::NotRegular || read == C_ReadResult::Failed)
    {
        std::clog << "File not found.\n";
        if (read != C_ReadResult::Missing)
            std::clog << error << "\n";
        return false;
    }
    bool damaged = read == C_ReadResult::TooLarge;
    if (damaged)
        std::clog << "Error when de-serializing solution: " << error << std::endl;
    else
    {
        try
        {
            C_BoundedInput in(bytes);
            boost::archive::text_iarchive archive(in);
            RecordListReader reader{records};
            archive >> reader;
        }
        catch (const std::exception& e)
        {
            std::clog << "Error when de-serializing solution: " << e.what() << std::endl;
            damaged = true;
        }
    }
    for (C_LevelRecord& record : records)
    {
        record.decrypt();
        record.stored = true;
    }
    if (damaged)
        keepAside(path);
    return damaged;
}

std::string archiveOf(std::vector<C_LevelRecord> records)
{
    for (C_LevelRecord& record : records)
        record.encrypt();
    std::ostringstream out;
    {
        boost::archive::text_oarchive archive(out);
        archive << records;
    }
    return out.str();
}

// Replaces the file with the list, moves scrambled. A list that would make a
// file too large to be read back loses its oldest records, with a log line:
// the rest must stay readable.
bool writeRecords(const std::string& path, std::vector<C_LevelRecord> records)
{
    std::string text;
    try
    {
        text = archiveOf(records);
        while (text.size() > C_FileLimit::RECORDS && !records.empty())
        {
            const std::size_t drop = std::max<std::size_t>(1, records.size() / 10);
            std::clog << "Too many solutions to keep: the " << drop << " oldest are left out.\n";
            records.erase(records.begin(), records.begin() + static_cast<long>(drop));
            text = archiveOf(records);
        }
    }
    catch (const std::exception& e)
    {
        std::clog << "Error when serializing solution: " << e.what() << std::endl;
        return false;
    }
    std::string error;
    if (!writeFileAtomically(
            path, [&](std::ostream& out) { return static_cast<bool>(out << text); }, &error))
    {
        std::clog << "Error when serializing solution: " << error << std::endl;
        return false;
    }
    return true;
}
} // namespace

bool saveUsageFile(const std::string& path, std::vector<C_LevelRecord> records)
{
    std::clog << "Saving solutions at " << path << "..." << std::endl;
    C_FileLock lock(lockPath(path));
    return writeRecords(path, records);
}

std::vector<C_LevelRecord> loadUsageFile(const std::string& path)
{
    std::clog << "Loading solutions at " << path << "\n";
    std::vector<C_LevelRecord> records;
    C_FileLock lock(lockPath(path));
    if (readRecords(path, records))
        writeRecords(path, records);
    std::clog << "We loaded " << records.size() << " sols.\n";
    return records;
}

bool addToUsageFile(const std::string& path, const std::vector<C_LevelRecord>& added)
{
    std::clog << "Saving solutions at " << path << "..." << std::endl;
    C_FileLock lock(lockPath(path));
    std::vector<C_LevelRecord> records;
    readRecords(path, records);
    records.insert(records.end(), added.begin(), added.end());
    return writeRecords(path, records);
}

bool removeFromUsageFile(const std::string& path, const C_LevelRecord& record)
{
    C_FileLock lock(lockPath(path));
    std::vector<C_LevelRecord> records;
    const bool damaged = readRecords(path, records);
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it->sameAttempt(record))
        {
            records.erase(it);
            return writeRecords(path, records);
        }
    return !damaged || writeRecords(path, records);
}

// ---------------------------------------------------------------- the controller's side

#include "game/fileio.h"
#include "game/game.h"
#include "game/network.h"
#include "game/presenter.h"
#include "game/system.h"
#include "framework/entity.h"

#include <boost/thread/thread.hpp>

namespace
{
std::string solutionPath()
{
    return C_FileIO::appSuppPath + "solution";
}

bool sendingAllowed()
{
    return C_Game::sendUsage.load(std::memory_order_relaxed) && C_Game::prefsSaved.load(std::memory_order_relaxed);
}

// A detached worker: it is never joined and ends on its own or with the process.
template <class... Args> std::shared_ptr<boost::thread> startDetached(Args&&... args)
{
    std::shared_ptr<boost::thread> worker = std::make_shared<boost::thread>(std::forward<Args>(args)...);
    worker->detach();
    return worker;
}


// Keeps records in the "solution" file; false when there is no support folder
// or the file could not be written (the caller then keeps them in memory).
bool storeRecords(const std::vector<C_LevelRecord>& records)
{
    if (C_FileIO::appSuppPath.empty() || records.empty())
        return false;
    return addToUsageFile(solutionPath(), records);
}

// One upload; a record kept in the file (at path) leaves it once the server has it.
void uploadRecord(C_LevelRecord record, std::string path)
{
    if (C_Network::sendUsageData(record) && record.stored)
        removeFromUsageFile(path, record);
}
} // namespace

void C_Game::sendUsageData()
{
    C_LevelRecord record = board.constructUsageData();
    if (record.isEmpty())
        return;
    if (sendingAllowed())
    {
        // In the file until the server confirms it: a crash or a kill during the
        // upload loses nothing.
        record.stored = storeRecords({record});
        try
        {
            threads.push_back(startDetached(&uploadRecord, record, solutionPath()));
            return;
        }
        catch (const std::exception& e)
        {
            std::clog << "Could not start an upload: " << e.what() << "\n";
            saveUsageData(record); // kept for the next run instead
            return;
        }
    }
    if (!prefsSaved.load(std::memory_order_relaxed))
        saveUsageData(record);
    // Otherwise the player confirmed the preferences with sending off: dropped.
}

void C_Game::saveUsageData(const C_LevelRecord& record)
{
    // Already in the file: it stays there until an upload of it is confirmed.
    if (record.stored)
        return;
    C_LevelRecord kept = record;
    kept.stored = true;
    if (storeRecords({kept}))
        return;
    // No file to keep it in: held until the exit, which tries the file again.
    // Upload threads can fail late, while the program is ending and the
    // controller lets go of the queue; such a record would be lost anyway.
    if (C_SaveQueue* queue = saveQueue.get())
        queue->push(record);
}

void C_Game::flushSaveQueue()
{
    if (!saveQueue)
        return;
    std::vector<C_LevelRecord> records = saveQueue->popAll();
    if (records.empty())
        return;
    if (C_FileIO::appSuppPath.empty())
    {
        std::clog << "No support folder: " << records.size() << " solutions not saved.\n";
        return;
    }
    if (!addToUsageFile(solutionPath(), records))
        std::clog << records.size() << " solutions could not be saved.\n";
}

std::shared_ptr<std::vector<C_LevelRecord>> C_Game::takeStoredRecords()
{
    if (C_FileIO::appSuppPath.empty())
        return std::make_shared<std::vector<C_LevelRecord>>();
    return std::make_shared<std::vector<C_LevelRecord>>(loadUsageFile(solutionPath()));
}

void C_Game::sendAllUsageData(std::shared_ptr<std::vector<C_LevelRecord>> records)
{
    if (!records)
        return;
    if (sendingAllowed())
    {
        const std::string path = solutionPath();
        for (const C_LevelRecord& record : *records)
        {
            std::clog << "Attempting to send sols\n";
            uploadRecord(record, path);
        }
        return;
    }
    // The records stay in the file for a later run; any that are not in it yet are put there.
    std::clog << "Not sending, so save back to file.\n";
    for (const C_LevelRecord& record : *records)
        g_Game.saveUsageData(record);
}

void C_Game::startWorkers()
{
    // The records kept by earlier runs: they stay in the file until the server
    // confirms each of them.
    std::shared_ptr<std::vector<C_LevelRecord>> stored = takeStoredRecords();
    if (sendingAllowed() && !stored->empty())
    {
        try
        {
            threads.push_back(startDetached(&C_Game::sendAllUsageData, stored));
            stored.reset();
        }
        catch (const std::exception& e)
        {
            std::clog << "Could not start a worker thread: " << e.what() << "\n";
        }
    }
    // Not sent in this run (no consent, or the sender could not start): they
    // wait in the file for the next.
    if (stored && !sendingAllowed())
        sendAllUsageData(stored);
    if (checkUpdates.load(std::memory_order_relaxed) && prefsSaved.load(std::memory_order_relaxed))
    {
        try
        {
            updateThread = startDetached(&C_Game::checkForUpdates);
        }
        catch (const std::exception& e)
        {
            std::clog << "Could not start a worker thread: " << e.what() << "\n";
        }
    }
}

void C_Game::startLevelTests()
{
    for (const std::string& path : C_System::getFilesInDirectory("level_tests"))
    {
        std::cout << path << "\n";
        setState(STATE_PLAYING);
        fileIO.loadSolution(path);
        if (getState() != STATE_LEVEL_COMPLETE)
            std::cout << "Error on level " << path << "\n";
    }
}

// ---------------------------------------------------------------- replays

namespace
{
void dropCarriageReturn(std::string& line)
{
    if (!line.empty() && line[line.size() - 1] == '\r')
        line.erase(line.size() - 1);
}

bool isMoveLine(const std::string& line)
{
    if (line.empty() || std::string("UDRL").find(line[0]) == std::string::npos)
        return false;
    return line.find_first_not_of("UDRL ") == std::string::npos;
}

// Between two moves: Escape stops the replay; a quit request stops it too and
// stays queued so the interface still sees it. Anything else is dropped.
bool stopRequested()
{
    return g_Game.presenter().replayStopRequested();
}

} // namespace

std::string solutionMoves(const std::string& text)
{
    std::istringstream in(text);
    std::string line, moves;
    // The level comes first: its header (none in the old form), the author's
    // line when the header says there is one, and the rows.
    std::getline(in, line);
    dropCarriageReturn(line);
    int skip = BOARD_HEIGHT;
    if (C_FileIO::isOldHeader(line))
        skip -= 1;
    else if (line.compare(0, 2, "**") == 0)
        skip += 1;
    for (; skip > 0 && std::getline(in, line); --skip)
        ;
    while (std::getline(in, line))
    {
        dropCarriageReturn(line);
        if (isMoveLine(line))
            moves = line;
    }
    return moves;
}

C_ReplayResult replaySolution(const std::string& path)
{
    C_ReplayResult result;
    std::clog << "Loading solution at " << path << "\n";
    // Read whole and bounded: a pipe or a device given as a replay file (the
    // path may come from the command line) is refused, never read for ever.
    std::string bytes, error;
    if (readFileBounded(path, C_FileLimit::REPLAY, bytes, &error) != C_ReadResult::Ok)
    {
        std::clog << "File not found!\n";
        if (!error.empty())
            std::clog << error << "\n";
        return result;
    }
    std::istringstream in(bytes);
    C_Board* board = g_Game.getBoardPtr();
    board->clear();
    bool wide = false;

    std::string header;
    std::getline(in, header);
    dropCarriageReturn(header);
    std::string author;
    const bool oldForm = C_FileIO::isOldHeader(header);
    if (oldForm)
    {
        std::cout << "Old level file detected...\n";
        in.clear();
        in.seekg(0);
    }
    else if (!header.empty() && header[0] == '*')
    {
        wide = true;
        const bool hasAuthor = header.size() > 1 && header[1] == '*';
        header.erase(0, hasAuthor ? 2 : 1);
        if (hasAuthor)
        {
            std::getline(in, author);
            dropCarriageReturn(author);
        }
    }
    else
        wide = g_Game.fileIO.setLevelNumFromName(header);

    g_Game.requestTileset("");
    board->tileset = "";
    board->setLevelName(header);
    if (!oldForm)
        board->setAuthor(author);
    g_Game.fileIO.loadBoardFromFile(*board, in, path, wide);

    if (g_Game.getPlayerPtr() == nullptr)
    {
        std::cout << "No player.\n";
        result.outcome = C_ReplayResult::NoPlayer;
        return result;
    }

    in.clear();
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string moves = solutionMoves(text.str());

    result.outcome = C_ReplayResult::Unfinished;
    for (char c : moves)
    {
        // A death while the level was set up ends the replay before its first move.
        if (g_Game.getState() == STATE_GAME_OVER)
            break;
        C_Entity* player = g_Game.getPlayerPtr();
        if (player == nullptr)
            break;
        const C_Coord before = player->getPos();
        // Played as the arrow keys play it, but a replayed attempt is not the
        // player's own: it goes into no play record, not even at a death.
        if (!g_Game.playMove(c, false))
            break; // the level is over: what follows is not played
        // A step that kills counts as made; after the death the player (and the
        // whole board) is the reloaded level's, so it is not asked.
        C_Entity* now = g_Game.getPlayerPtr();
        if (c == ' ' || g_Game.getState() == STATE_GAME_OVER || now == nullptr || !(now->getPos() == before))
            result.moves += c;
        if (g_Game.getState() != STATE_GAME_OVER && stopRequested())
        {
            result.outcome = C_ReplayResult::Stopped;
            break;
        }
        g_Game.redraw(nullptr);
        g_Game.delay(5);
    }
    if (g_Game.getState() == STATE_GAME_OVER)
    {
        std::cout << "Died after:" << result.moves << "\n";
        result.outcome = C_ReplayResult::Died;
        return result;
    }
    if (result.outcome == C_ReplayResult::Unfinished && g_Game.getState() == STATE_LEVEL_COMPLETE)
        result.outcome = C_ReplayResult::Completed;
    return result;
}

bool C_FileIO::loadSolution(std::string path)
{
    const C_ReplayResult result = replaySolution(path);
    return result.outcome != C_ReplayResult::NotFound && result.outcome != C_ReplayResult::NoPlayer;
}
