// Level files: where they are, how many a set has, reading one into a board,
// reading a level's name, and finding a level's set and number from its name.
//
// The format: a header line ("*" wide block, "**" wide block plus an author line,
// then the name, then an optional "[tileset]"), a fixed-size block of level
// characters (line breaks skipped, one byte per cell or two in a wide block) and
// connection lines "{g(3,4), b(5,4)}" anywhere in the file, numbered in file order.
#include "game/fileio.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "game/game.h"
#include "game/safefile.h"
#include "game/system.h"

#include <boost/filesystem/operations.hpp>

#include "entities/doors_drawbridges.h"
#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "framework/entity.h"

std::string C_FileIO::appSuppPath;

namespace
{
const size_t NARROW_BLOCK = 840; // 24 rows of 35
const size_t WIDE_BLOCK = 1632;  // 24 rows of 68
// Lines longer than this are hostile or broken; what follows is skipped.
const size_t MAX_LINE = 65536;

// Opens a level file for reading as bytes. Only a plain file of a sane size is
// a level: a folder would open and read nothing, a pipe or a device (a path
// chosen in the open panel) could block the game or never end.
bool openLevelFile(const std::string& path, std::ifstream& in)
{
    boost::system::error_code ec;
    if (!boost::filesystem::is_regular_file(path, ec) || boost::filesystem::file_size(path, ec) > C_FileLimit::LEVEL ||
        ec)
        return false;
    in.open(path, std::ios::binary);
    return in.is_open();
}

// One line up to its line feed (which is consumed, a carriage return stays),
// at most MAX_LINE bytes kept. False at the end of the stream with nothing read.
bool readLine(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;)
    {
        const int c = sb->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < MAX_LINE)
            line += static_cast<char>(c);
    }
}

// Reads a decimal number as the level files write them: optional blanks, an
// optional sign, digits. Numbers too long for the board are kept as "too far".
bool readNumber(const std::string& s, size_t& p, long& value)
{
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t'))
        ++p;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-'))
        negative = s[p++] == '-';
    const size_t start = p;
    value = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
    {
        if (value < 1000000)
            value = value * 10 + (s[p] - '0');
        ++p;
    }
    if (p == start)
        return false;
    if (negative)
        value = -value;
    return true;
}

struct Connection
{
    char layer;
    long x;
    long y;
};

// One entry "letter(column,row)" at the start of text.
bool parseEntry(const std::string& text, Connection& c)
{
    if (text.size() < 2 || text[1] != '(')
        return false;
    c.layer = text[0];
    size_t p = 2;
    if (!readNumber(text, p, c.x) || p >= text.size() || text[p] != ',')
        return false;
    ++p;
    if (!readNumber(text, p, c.y) || p >= text.size() || text[p] != ')')
        return false;
    c.x -= 1;
    c.y -= 1;
    return true;
}
// Puts the piece for c into its cell. A cell of a wide block can name two
// pieces of one layer (a fast-forward tile and ice, say): the later takes the
// cell, and the earlier leaves the board altogether, since a piece that acted
// from outside its layer would move whatever stands on the cell, every turn.
bool placeCharacter(C_Board& board, int column, int row, char c)
{
    C_Entity* const ground = board.getEntityPtrG(column, row);
    C_Entity* const upper = board.getEntityPtr(column, row);
    if (!board.addEntity(column, row, c))
        return false;
    for (C_Entity* replaced : {ground, upper})
    {
        if (replaced == nullptr || replaced == board.getEntityPtrG(column, row) ||
            replaced == board.getEntityPtr(column, row))
            continue;
        // A sea takes its drawbridge with it.
        if (replaced->getId() == EID_SEA)
            if (C_Drawbridge* bridge = static_cast<C_Sea*>(replaced)->getDrawbridge())
                board.deleteEntity(bridge, true);
        board.deleteEntity(replaced, replaced == ground);
    }
    return true;
}
} // namespace

C_FileIO::C_FileIO() {}

void C_FileIO::useDefaultLevels()
{
    levelsDir = "levels/";
    saveDir = "save/";
}

void C_FileIO::useUserLevels()
{
    levelsDir = "levels/user/";
    saveDir = "save/user/";
}

std::string C_FileIO::getLevelPath(unsigned n) const
{
    std::string path = levelsDir + "level" + std::to_string(n);
    if (userSet())
        path = appSuppPath + path;
    return path;
}

unsigned C_FileIO::getNumLevels() const
{
    std::string dir = levelsDir;
    if (userSet())
        dir = appSuppPath + dir;
    unsigned count = 0;
    for (const std::string& path : C_System::getFilesInDirectory(dir))
    {
        const bool numbered = path.find("levels/level") != std::string::npos ||
                              path.find("levels/user/level") != std::string::npos;
        if (numbered && path.find("levels/level0") == std::string::npos)
            ++count;
    }
    return count;
}

bool C_FileIO::levelExists(unsigned n) const
{
    std::ifstream in;
    return openLevelFile(getLevelPath(n), in);
}

bool C_FileIO::loadLevel(unsigned n, C_Board& board)
{
    return loadLevel(getLevelPath(n), board);
}

bool C_FileIO::isOldHeader(const std::string& line)
{
    return line.size() == 32 && line[0] == line[15] && line[0] == line[31];
}

std::string C_FileIO::parseHeader(std::string line, bool* wide, bool* hasAuthor, std::string* tileset)
{
    bool w = false, a = false;
    if (!line.empty() && line[0] == '*')
    {
        w = true;
        line.erase(0, 1);
        if (!line.empty() && line[0] == '*')
        {
            a = true;
            line.erase(0, 1);
        }
    }
    const size_t open = line.find('[');
    std::string set;
    if (open != std::string::npos)
    {
        // Without a closing "]" the rest of the line is taken as the tileset name.
        const size_t close = line.find(']', open + 1);
        set = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        line.erase(open);
    }
    if (wide != nullptr)
        *wide = w;
    if (hasAuthor != nullptr)
        *hasAuthor = a;
    if (tileset != nullptr)
        *tileset = set;
    return line;
}

bool C_FileIO::isSolutionPath(const std::string& path)
{
    if (path.find("level_tests") != std::string::npos)
        return true;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // A folder named "data" (the last component is the file itself).
        if (end < path.size() && path.compare(start, end - start, "data") == 0)
            return true;
        start = end + 1;
    }
    return false;
}


bool C_FileIO::loadLevel(const std::string& path, C_Board& board)
{
    std::clog << "Loading level " << path << ".\n";
    std::string bytes, error;
    if (readFileBounded(path, C_FileLimit::LEVEL, bytes, &error) != C_ReadResult::Ok)
    {
        std::clog << "Error loading level at " << path << ".\n";
        if (!error.empty())
            std::clog << error << "\n";
        return false;
    }
    return loadLevelText(bytes, path, board);
}

bool C_FileIO::loadLevelText(const std::string& bytes, const std::string& path, C_Board& board)
{
    std::istringstream in(bytes);
    board.clear();

    std::string header;
    readLine(in, header);
    bool wide = false;
    const bool oldForm = isOldHeader(header);
    if (oldForm)
    {
        std::cout << "Old level file detected...\n";
        in.clear();
        in.seekg(0);
    }
    else
    {
        board.setAuthor("");
        bool hasAuthor = false;
        std::string tileset;
        header = parseHeader(header, &wide, &hasAuthor, &tileset);
        if (hasAuthor)
        {
            std::string author;
            readLine(in, author);
            board.setAuthor(author);
        }
        board.tileset = tileset;
        g_Game.requestTileset(board.tileset);
        board.setLevelName(header);
    }

    const bool hasPlayer = loadBoardFromFile(board, in, path, wide);
    if (!hasPlayer && path.find("level0") == std::string::npos && path.find("menu") == std::string::npos)
    {
        std::clog << "No player in " << path << ".\n";
        g_Game.showMessageBox("Level design error", "Level does not contain player.\n" + path);
        board.clear();
        return false;
    }
    if (!oldForm && header.find("Secret Balloon") != std::string::npos)
        board.levelData = "";
    return true;
}

bool C_FileIO::loadBoardFromFile(C_Board& board, std::istream& stream, const std::string& path, bool wide)
{
    const size_t size = wide ? WIDE_BLOCK : NARROW_BLOCK;
    std::vector<char> buffer(size, '\0');
    stream.read(buffer.data(), static_cast<std::streamsize>(size));

    long k = 0;
    int column = 0, row = 0;
    for (size_t i = 0; i < size && row < BOARD_HEIGHT; ++i, ++k)
    {
        const char c = buffer[i];
        board.levelData += c;
        if (!wide)
        {
            column = static_cast<int>(k % BOARD_WIDTH);
            row = static_cast<int>(k / BOARD_WIDTH);
        }
        else if (k % 2 == 0)
        {
            column = static_cast<int>((k / 2) % BOARD_WIDTH);
            row = static_cast<int>(k / (2 * BOARD_WIDTH));
        }
        if (c == '\n' || c == '\r')
            --k;
        else if (c == ' ')
            ;
        else if (row >= BOARD_HEIGHT || !placeCharacter(board, column, row, c))
            std::cout << "Unknown character loaded: " << c << " at (" << column << "," << row << ")\n";
    }

    // The connection lines are read from the same bytes, from their first one:
    // reading the file again could meet another file put there meanwhile.
    stream.clear();
    stream.seekg(0);
    parseConnections(board, stream);
    board.setGravity(C_Coord(0, 1));

    if (board.getEntities(EID_PLAYER).empty())
        return false;

    // init may add pieces (beams) or take some off the lists: walk a copy and skip
    // what is no longer listed. A death during the walk (a laser's first trace
    // reaching the player) ends it: the game-over screen takes over.
    C_Board* const outer = g_Game.boardBeingInitialised;
    g_Game.boardBeingInitialised = &board;
    const unsigned deaths = g_Game.getDeathCount();
    const std::vector<C_Entity*> walk = board.getEntities();
    bool died = false;
    for (size_t i = 0; i < walk.size(); ++i)
    {
        const std::vector<C_Entity*>& live = board.getEntities();
        if (!(i < live.size() && live[i] == walk[i]) && !board.isListed(walk[i]))
            continue;
        walk[i]->init();
        if (g_Game.getDeathCount() != deaths)
        {
            died = true;
            break;
        }
    }
    if (!died)
        C_Sea::updateCurrents(&board);
    (void)died;
    g_Game.boardBeingInitialised = outer;
    return true;
}

void C_FileIO::parseConnections(C_Board& board, std::istream& stream)
{
    int group = 0;
    std::string line;
    while (readLine(stream, line))
    {
        if (line.empty() || line[0] != '{')
            continue;
        ++group;
        std::string text = line.substr(1, line.find('}') == std::string::npos ? std::string::npos
                                                                              : line.find('}') - 1);
        while (!text.empty())
        {
            Connection c;
            const bool ok = parseEntry(text, c);
            // Go on after the entry's ")" (and its ", "); an entry without one ends the line.
            size_t next = text.find("), ");
            if (next != std::string::npos)
                next += 3;
            else if ((next = text.find(')')) != std::string::npos)
                next += 1;
            text = next == std::string::npos ? std::string() : text.substr(next);
            if (!ok)
            {
                std::clog << "Level design error: a connection entry of group " << group
                          << " could not be read.\n";
                continue;
            }
            if (!C_Board::inGrid(static_cast<int>(c.x), static_cast<int>(c.y)) || c.x != static_cast<int>(c.x) ||
                c.y != static_cast<int>(c.y))
            {
                std::clog << "Level design error: a connection was set for (" << c.x << "," << c.y
                          << ") but that square is outside the board.\n";
                continue;
            }
            C_Entity* e = c.layer == 'g' ? board.getEntityPtrG(static_cast<int>(c.x), static_cast<int>(c.y))
                                         : board.getEntityPtr(static_cast<int>(c.x), static_cast<int>(c.y));
            if (e != nullptr)
                e->setBuddy(group);
            else
                std::clog << "Level design error: a connection was set for (" << c.x << "," << c.y
                          << ") but that square is empty.\n";
        }
    }
}


std::string C_FileIO::getLevelName(unsigned n) const
{
    const std::string path = getLevelPath(n);
    std::ifstream in;
    if (!openLevelFile(path, in))
    {
        std::clog << "Error loading level at " << path << ".\n";
        return "";
    }
    std::string line;
    readLine(in, line);
    return parseHeader(line);
}

bool C_FileIO::setLevelNumFromName(const std::string& name)
{
    bool matched = false, wide = false;
    const std::string folders[2] = {"levels/", appSuppPath + "levels/user/"};
    for (const std::string& folder : folders)
    {
        std::string error;
        const std::vector<std::string> files = C_System::getFilesInDirectoryRecursive(folder, false, &error);
        if (!error.empty())
            std::clog << "Unable to determine number for saved level: " << error << "\n";
        for (const std::string& path : files)
        {
            if (path.find("/level") == std::string::npos || path.find("blank") != std::string::npos ||
                path.find("_Store") != std::string::npos)
                continue;
            const bool user = path.find("user/") != std::string::npos;
            const std::string marker = user ? "levels/user/level" : "levels/level";
            const size_t at = path.rfind(marker);
            if (at == std::string::npos)
                continue;
            const unsigned number = static_cast<unsigned>(std::atoi(path.c_str() + at + marker.size()));
            std::ifstream in;
            if (!openLevelFile(path, in))
                continue;
            std::string line;
            readLine(in, line);
            bool isWide = false;
            if (parseHeader(line, &isWide) != name)
                continue;
            if (user)
                g_Game.useUserLevels();
            else
                g_Game.useDefaultLevels();
            g_Game.currentLevel = number;
            g_Game.setUnnumberedLevel(false);
            matched = true;
            wide = isWide;
            break;
        }
    }
    if (!matched)
    {
        g_Game.useUserLevels();
        // No level of either set: the board must not be saved over user level 1.
        g_Game.setUnnumberedLevel(true);
    }
    return wide;
}
