// The shipped level set as a whole: thirty gapless levels that open the game in
// five parts, every kind of piece used somewhere, a few tilesets, a wide level
// with an author, the two stairs of level 14, and a difficulty that rises
// through the set (the figures tools/levels/report.py records).
#include <gtest/gtest.h>

#include "support/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <boost/filesystem.hpp>

#include "framework/archive.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "framework/registry.h"
#include "game/fileio.h"
#include "game/record.h"
#include "presentation/graphics.h"

namespace fs = boost::filesystem;

namespace
{
// Reads the shipped level and solution files as text and compares them with fixed expectations; no
// level is played here. parseLevel splits a file into header and board rows, nameOf takes the
// title out of the header, and the tests combine the two. The number of levels is written into
// several loops, the check for level 31 and the folder check, so adding a level means changing
// them together.
const std::string DATA = std::string(MIRVOK_SOURCE_DIR) + "/data/";

// The header keeps its stars and its bracketed tileset. The rows are joined without line breaks,
// so block tells which characters occur but not reliably where.
struct LevelText
{
    std::string header;
    bool wide = false;
    bool author = false;
    std::string block; // the board rows
};

// One leading star marks a wide level and two a wide level with an author, so "**Cave[ice]" sets
// both flags. An empty header sets neither.
LevelText parseLevel(const std::string& text)
{
    LevelText level;
    std::istringstream in(text);
    std::getline(in, level.header);
    level.wide = !level.header.empty() && level.header[0] == '*';
    level.author = level.header.compare(0, 2, "**") == 0;
    std::string line;
    // The author's line has to be consumed first, or it would be read as the first board row and
    // its letters counted as pieces.
    if (level.author)
        std::getline(in, line);
    // Reading stops after 24 rows or at the end of a shorter file, and text below the board is
    // ignored.
    for (int row = 0; row < 24 && std::getline(in, line); ++row)
        level.block += line;
    return level;
}

std::string nameOf(const LevelText& level)
{
    std::string name = level.header;
    while (!name.empty() && name[0] == '*')
        name.erase(0, 1);
    // "**Cave[ice]" gives "Cave". Without a bracket, find returns npos and substr keeps the whole
    // rest.
    return name.substr(0, name.find('['));
}

} // namespace

TEST(LevelSet, ThirtyGaplessLevelsInFiveParts)
{
    std::set<std::string> names;
    for (int n = 1; n <= 30; ++n)
    {
        const std::string path = DATA + "levels/level" + std::to_string(n);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const std::string name = nameOf(parseLevel(readFile(path)));
        EXPECT_TRUE(names.insert(name).second) << "two levels named " << name;
    }
    EXPECT_FALSE(fs::exists(DATA + "levels/level31"));
    const std::map<int, std::string> openers = {{1, "She stepped into the darkness..."},
                                                {7, "Twisting Caverns"},
                                                {13, "Cartastrophe"},
                                                {19, "Eight Islands"},
                                                {25, "Compartments"}};
    for (const auto& o : openers)
        EXPECT_EQ(nameOf(parseLevel(readFile(DATA + "levels/level" + std::to_string(o.first)))).compare(
                      0, o.second.size(), o.second),
                  0)
            << "level " << o.first;
    // Nothing else in the folder may count as a level.
    for (fs::directory_iterator it(DATA + "levels"), end; it != end; ++it)
    {
        const std::string f = it->path().filename().string();
        if (fs::is_regular_file(it->path()))
        {
            // The prefix test comes before the number is read, so stoi is not called on a name
            // that does not begin with "level". "level30" passes and "level31" fails.
            EXPECT_TRUE(f == "level0" || f == "menu" || f == "secret" || f == ".gitkeep" ||
                        (f.compare(0, 5, "level") == 0 && std::stoi(f.substr(5)) >= 1 && std::stoi(f.substr(5)) <= 30))
                << f;
        }
    }
}

TEST(LevelSet, EveryKindOfPieceTilesetsAndAWideLevel)
{
    std::set<int> ids;
    std::set<std::string> tilesets;
    bool wideWithAuthor = false;
    for (int n = 1; n <= 30; ++n)
    {
        const LevelText level = parseLevel(readFile(DATA + "levels/level" + std::to_string(n)));
        std::string tileset;
        C_FileIO::parseHeader(level.header, nullptr, nullptr, &tileset);
        if (!tileset.empty())
            tilesets.insert(tileset);
        wideWithAuthor = wideWithAuthor || (level.wide && level.author);
        C_Board board;
        for (char c : level.block)
        {
            if (c == ' ' || c == '\r')
                continue;
            if (C_Entity* e = C_Entity::create(0, 0, c, &board))
            {
                ids.insert(e->getId());
                delete e;
            }
        }
    }
    // Fireballs (22) come from turrets, drawbridges (32) from their sea cells and
    // beam cells (38) from lasers.
    for (int id = 1; id <= 40; ++id)
        if (id != 22 && id != 32 && id != 38)
        {
            EXPECT_TRUE(ids.count(id)) << "no level uses piece type " << id;
        }
    EXPECT_GE(tilesets.size(), 3u);
    EXPECT_TRUE(wideWithAuthor);
}

// A look is matched by its exact name, leading "_" and all: a level asking for
// "winter" instead of "_winter" plays with the default pictures. Every shipped
// board that asks for a look must name a folder the game finds under images/.
TEST(LevelSet, EveryLookALevelAsksForIsOneTheGameHas)
{
    std::vector<std::string> folders;
    for (fs::directory_iterator it(DATA + "images"), end; it != end; ++it)
        if (fs::is_directory(it->path()))
            folders.push_back("images/" + it->path().filename().string());
    const std::vector<std::string> looks = C_Graphics::findTilesets(folders);

    std::map<std::string, std::string> asked; // file -> the look its header names
    std::vector<std::string> texts;
    for (const std::string& dir : {DATA + "levels", DATA + "levels/user"})
        for (fs::directory_iterator it(dir), end; it != end; ++it)
        {
            const std::string f = it->path().filename().string();
            if (fs::is_regular_file(it->path()) && f != "secret" && f != ".gitkeep")
                texts.push_back(it->path().string());
        }
    ASSERT_GE(texts.size(), 33u) << "thirty levels, the locked preview, the menu and user levels";
    for (const std::string& path : texts)
    {
        std::string header;
        std::istringstream in(readFile(path));
        std::getline(in, header);
        std::string tileset;
        C_FileIO::parseHeader(header, nullptr, nullptr, &tileset);
        asked[path] = tileset;
    }
    std::ifstream secret((DATA + "levels/secret").c_str(), std::ios::binary);
    C_Board board;
    std::string error;
    ASSERT_TRUE(readBoardArchive(secret, board, &error)) << error;
    asked["levels/secret"] = board.tileset;

    int named = 0;
    for (const auto& a : asked)
        if (!a.second.empty())
        {
            ++named;
            EXPECT_NE(std::find(looks.begin(), looks.end(), a.second), looks.end())
                << a.first << " asks for the look \"" << a.second << "\", which has no folder images/images32"
                << a.second;
        }
    EXPECT_GE(named, 3) << "a few levels show another look";
}

TEST(LevelSet, LevelFourteenHoldsBothStairs)
{
    const LevelText level = parseLevel(readFile(DATA + "levels/level14"));
    EXPECT_NE(level.block.find('H'), std::string::npos);
    EXPECT_NE(level.block.find('"'), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(DATA + "levels/secret"));
}

TEST(LevelSet, EveryLevelHasASolution)
{
    for (int n = 1; n <= 30; ++n)
    {
        const std::string path = DATA + "level_tests/level" + std::to_string(n);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_FALSE(solutionMoves(readFile(path)).empty()) << "level " << n;
    }
    for (const char* extra : {"secret", "user_level1", "user_level2", "user_level3", "user_level4", "user_level5"})
        EXPECT_TRUE(fs::is_regular_file(DATA + "level_tests/" + extra)) << extra;
}

namespace
{
// The figures tools/levels/report.py --write records for each level.
struct Difficulty
{
    std::string hash;     // FNV-1a 64 of the level file, in hex
    int shortest = -1;    // proven shortest solution; -1 past the search limit
    long boards = 0;      // boards the solver explored
    double open = 0, box = 0; // share of the board: the player's area, its bounding box
    int shipped = 0;      // length of the shortest shipped solution
};

std::string fnv1a(const std::string& bytes)
{
    unsigned long long h = 0xcbf29ce484222325ULL;
    for (unsigned char b : bytes)
        h = (h ^ b) * 0x100000001b3ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", h);
    return text;
}

std::set<int> notReworked()
{
    std::set<int> levels;
    std::istringstream in(readFile(std::string(MIRVOK_SOURCE_DIR) + "/tests/levels/not_reworked.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            levels.insert(std::stoi(line));
    return levels;
}

std::map<int, Difficulty> difficulties()
{
    std::map<int, Difficulty> record;
    std::istringstream in(readFile(std::string(MIRVOK_SOURCE_DIR) + "/tools/levels/difficulty.tsv"));
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream cols(line);
        int n = 0;
        std::string shortest;
        Difficulty d;
        cols >> n >> d.hash >> shortest >> d.boards >> d.open >> d.box;
        d.shortest = shortest == "-" ? -1 : std::stoi(shortest);
        record[n] = d;
    }
    for (auto& r : record)
    {
        // Every solution file of the level counts: level 14 has one per stairs.
        for (fs::directory_iterator it(DATA + "level_tests"), end; it != end; ++it)
        {
            const std::string f = it->path().filename().string();
            const std::string stem = "level" + std::to_string(r.first);
            if (f == stem || f.compare(0, stem.size() + 1, stem + "_") == 0)
            {
                const int len = static_cast<int>(solutionMoves(readFile(it->path().string())).size());
                if (r.second.shipped == 0 || len < r.second.shipped)
                    r.second.shipped = len;
            }
        }
    }
    return record;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

const int PART_FIRST[] = {1, 7, 13, 19, 25};
} // namespace

// A reworked level's figures must describe the level as it ships.
TEST(LevelSet, DifficultyRecordIsCurrent)
{
    const std::set<int> open = notReworked();
    const std::map<int, Difficulty> record = difficulties();
    for (int n = 1; n <= 30; ++n)
    {
        if (open.count(n))
            continue;
        ASSERT_TRUE(record.count(n)) << "level " << n << " has no figures: run tools/levels/report.py --write";
        const Difficulty& d = record.at(n);
        EXPECT_EQ(d.hash, fnv1a(readFile(DATA + "levels/level" + std::to_string(n))))
            << "level " << n << " changed since its figures were taken: run tools/levels/report.py --write";
        if (d.shortest >= 0)
        {
            EXPECT_EQ(d.shipped, d.shortest) << "level " << n << " ships a solution that is not the shortest";
        }
    }
}

// Within a part the last level is the hardest: the most boards explored and a
// solution at least nine tenths of the longest; from part to part the medians
// of both rise. Only parts whose levels are all reworked are held to it.
TEST(LevelSet, DifficultyRisesWithinAndBetweenParts)
{
    const std::set<int> open = notReworked();
    const std::map<int, Difficulty> record = difficulties();
    double lastBoards = -1, lastLength = -1;
    for (int first : PART_FIRST)
    {
        std::vector<double> boards, lengths;
        for (int n = first; n < first + 6; ++n)
            if (!open.count(n) && record.count(n))
            {
                boards.push_back(static_cast<double>(record.at(n).boards));
                lengths.push_back(record.at(n).shipped);
            }
        if (boards.size() < 6)
        {
            lastBoards = lastLength = -1;
            continue;
        }
        EXPECT_EQ(*std::max_element(boards.begin(), boards.end()), boards.back())
            << "level " << first + 5 << " is not the part's hardest search";
        EXPECT_GE(lengths.back(), 0.9 * *std::max_element(lengths.begin(), lengths.end()))
            << "level " << first + 5 << " is much shorter than the part's longest";
        if (lastBoards >= 0)
        {
            EXPECT_GT(median(boards), lastBoards) << "the part from level " << first << " is no harder to search";
            EXPECT_GT(median(lengths), lastLength) << "the part from level " << first << " is no longer";
        }
        lastBoards = median(boards);
        lastLength = median(lengths);
    }
}

// From the third part on, several levels of each part spread over most of the
// board, and the last level uses at least half of its cells.
TEST(LevelSet, LaterPartsUseTheBoard)
{
    const std::set<int> open = notReworked();
    const std::map<int, Difficulty> record = difficulties();
    for (int first : {13, 19, 25})
    {
        int reworked = 0, wide = 0;
        for (int n = first; n < first + 6; ++n)
            if (!open.count(n) && record.count(n))
            {
                ++reworked;
                wide += record.at(n).box >= 0.6 ? 1 : 0;
            }
        if (reworked == 6)
        {
            EXPECT_GE(wide, 3) << "fewer than three levels from level " << first << " spread over the board";
        }
    }
    if (!open.count(30) && record.count(30))
    {
        EXPECT_GE(record.at(30).open, 0.5) << "the last level uses less than half of the board";
    }
}
