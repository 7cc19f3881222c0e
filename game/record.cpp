#include "game/record.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/lockfree/queue.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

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

namespace
{
// Writes the list next to the target and renames it over the target, so the
// old file stays whole until the new one is complete.
bool writeRecords(const std::string& path, const std::vector<C_LevelRecord>& records)
{
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp.c_str(), std::ios::out | std::ios::trunc);
        if (!out)
        {
            std::clog << "File not found.\n";
            return false;
        }
        try
        {
            boost::archive::text_oarchive archive(out);
            archive << records;
        }
        catch (const std::exception& e)
        {
            std::clog << "Error when serializing solution: " << e.what() << std::endl;
            out.close();
            std::remove(temp.c_str());
            return false;
        }
        out.flush();
        out.close();
        if (out.fail())
        {
            std::clog << "Error when serializing solution: write failed" << std::endl;
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::clog << "Error when serializing solution: cannot replace " << path << std::endl;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Reads what std::vector<C_LevelRecord> writes (its class header, the count,
// the item version, then the items) one item at a time, so that a damaged file
// still yields the records read completely and a hostile count cannot make us
// allocate that many up front.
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

// Moves a damaged file out of the way under a free name, so that the next
// write of the queue does not destroy the records that could not be read.
void setAside(const std::string& path)
{
    namespace fs = boost::filesystem;
    boost::system::error_code ec;
    std::string target = path + ".bad";
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
        target = path + ".bad" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec)
        std::clog << "Could not set aside " << path << ": " << ec.message() << std::endl;
    else
        std::clog << "Kept the damaged file as " << target << std::endl;
}
} // namespace

bool saveUsageFile(const std::string& path, std::vector<C_LevelRecord> records)
{
    std::clog << "Saving solutions at " << path << "..." << std::endl;
    for (C_LevelRecord& record : records)
        record.encrypt();
    return writeRecords(path, records);
}

std::vector<C_LevelRecord> loadAndDeleteUsageFile(const std::string& path)
{
    std::clog << "Loading solutions at " << path << "\n";
    std::vector<C_LevelRecord> records;
    bool damaged = false;
    {
        std::ifstream in(path.c_str());
        if (!in)
        {
            std::clog << "File not found.\n";
            return records;
        }
        try
        {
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
        record.decrypt();
    if (damaged)
    {
        setAside(path);
        return records;
    }
    std::clog << "Blanking file...\n";
    writeRecords(path, std::vector<C_LevelRecord>());
    std::clog << "We loaded " << records.size() << " sols.\n";
    return records;
}

// ---------------------------------------------------------------- the controller's side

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
} // namespace

void C_Game::sendUsageData()
{
    C_LevelRecord record = board.constructUsageData();
    if (record.isEmpty())
        return;
    if (sendingAllowed())
    {
        try
        {
            threads.push_back(startDetached(&C_Network::sendUsageData, record));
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
    if (C_FileIO::appSuppPath.empty())
    {
        std::clog << "No support folder: " << records.size() << " solutions not saved.\n";
        return;
    }
    saveUsageFile(solutionPath(), records);
}

std::shared_ptr<std::vector<C_LevelRecord>> C_Game::takeStoredRecords()
{
    if (C_FileIO::appSuppPath.empty())
        return std::make_shared<std::vector<C_LevelRecord>>();
    return std::make_shared<std::vector<C_LevelRecord>>(loadAndDeleteUsageFile(solutionPath()));
}

void C_Game::sendAllUsageData(std::shared_ptr<std::vector<C_LevelRecord>> records)
{
    if (!records)
        return;
    if (sendingAllowed())
    {
        for (const C_LevelRecord& record : *records)
        {
            std::clog << "Attempting to send sols\n";
            C_Network::sendUsageData(record);
        }
        return;
    }
    std::clog << "Not sending, so save back to file.\n";
    for (const C_LevelRecord& record : *records)
        g_Game.saveUsageData(record);
}

void C_Game::startWorkers()
{
    // The records of the last run are read and blanked here, on the main
    // thread, so that a quick quit cannot blank what the exit flush writes.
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
    if (stored)
    {
        // Not sent in this run: queued again at once, so the exit writes them back.
        if (sendingAllowed())
            for (const C_LevelRecord& record : *stored) // the sender could not start
                saveUsageData(record);
        else
            sendAllUsageData(stored);
    }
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

// The line of moves: the first line made only of move letters and blanks that
// starts with a letter. A file without one replays nothing (rather than taking
// whatever its last line holds for moves).
bool findMoveLine(std::istream& in, std::string& moves)
{
    std::string line;
    while (std::getline(in, line))
    {
        dropCarriageReturn(line);
        if (isMoveLine(line))
        {
            moves = line;
            return true;
        }
    }
    return false;
}

// Between two moves: Escape stops the replay; a quit request stops it too and
// stays queued so the interface still sees it. Anything else is dropped.
bool stopRequested()
{
    return g_Game.presenter().replayStopRequested();
}

bool stepFor(char c, int& dx, int& dy)
{
    switch (c)
    {
    case 'U': dx = 0; dy = -1; return true;
    case 'D': dx = 0; dy = 1; return true;
    case 'R': dx = 1; dy = 0; return true;
    case 'L': dx = -1; dy = 0; return true;
    default: return false;
    }
}
} // namespace

C_ReplayResult replaySolution(const std::string& path)
{
    C_ReplayResult result;
    std::clog << "Loading solution at " << path << "\n";
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
    {
        std::clog << "File not found!\n";
        return result;
    }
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
    std::string moves;
    findMoveLine(in, moves);

    result.outcome = C_ReplayResult::Unfinished;
    for (char c : moves)
    {
        C_Entity* player = g_Game.getPlayerPtr();
        if (player == nullptr)
            break;
        const C_Coord before = player->getPos();
        int dx = 0, dy = 0;
        if (stepFor(c, dx, dy))
        {
            player->move(dx, dy, 0, false);
            if (g_Game.getState() != STATE_GAME_OVER)
                g_Game.updateObjects();
            // A step that kills counts as made; after the death the player
            // (and the whole board) is the reloaded level's, so it is not asked.
            C_Entity* now = g_Game.getPlayerPtr();
            if (g_Game.getState() == STATE_GAME_OVER || now == nullptr || !(now->getPos() == before))
                result.moves += c;
        }
        else if (c == ' ')
        {
            result.moves += c;
            g_Game.updateObjects();
        }
        if (g_Game.getState() != STATE_GAME_OVER && stopRequested())
        {
            result.outcome = C_ReplayResult::Stopped;
            break;
        }
        g_Game.redraw(nullptr);
        g_Game.delay(5);
        if (g_Game.getState() == STATE_GAME_OVER)
        {
            std::cout << "Died after:" << result.moves << "\n";
            result.outcome = C_ReplayResult::Died;
            return result;
        }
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
