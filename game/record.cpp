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
