#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

#include "entities/entities.h"
#include "framework/board.h"
#include "framework/registry.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/safefile.h"
#include "game/system.h"
#include "gametest.h"
#include "leveltext.h"

namespace
{
struct Loader : ::testing::Test
{
    TempDir tmp;
    C_FileIO io;
    C_Board board;

    void SetUp() override
    {
        io.useDefaultLevels();
        C_System::clearShownMessageBoxes();
    }
    bool load(const std::string& text, const std::string& name = "levels/level1")
    {
        tmp.write(name, text);
        return io.loadLevel(name, board);
    }
    int type(int x, int y) { return board.getEntityType(x, y); }
    int typeG(int x, int y) { return board.getEntityTypeG(x, y); }
};

} // namespace

TEST_F(Loader, NarrowLevelWithGroupLine)
{
    ASSERT_TRUE(load(levelText("Caves", {" @", "", "l"}, "\n", "{l(1,3)}\n")));
    EXPECT_EQ(board.getLevelName(), "Caves");
    EXPECT_EQ(board.getAuthor(), "");
    EXPECT_EQ(board.tileset, "");
    EXPECT_EQ(type(1, 0), EID_PLAYER);
    EXPECT_EQ(type(0, 2), EID_LEVER);
    EXPECT_EQ(board.getEntityPtr(0, 2)->getBuddy(), 1);
    EXPECT_EQ(board.getGravity(), C_Coord(0, 1));
    // levelData: the 24 rows with their line feeds, ending with the 24th.
    EXPECT_EQ(board.levelData.size(), 24u * 33u);
    EXPECT_EQ(board.levelData.back(), '\n');
    EXPECT_EQ(board.levelData.substr(0, 2), " @");
}

TEST_F(Loader, CarriageReturnsAreSkippedLikeLineFeeds)
{
    ASSERT_TRUE(load(levelText("Caves", {" @", "", "l"}, "\r\n", "{l(1,3)}\r\n")));
    EXPECT_EQ(type(1, 0), EID_PLAYER);
    EXPECT_EQ(type(0, 2), EID_LEVER);
    EXPECT_EQ(board.getEntityPtr(0, 2)->getBuddy(), 1);
    // The walk ends on the carriage return after the 24th row.
    EXPECT_EQ(board.levelData.size(), 24u * 34u - 1u);
    EXPECT_EQ(board.levelData.back(), '\r');
    // The header line keeps its carriage return: a line ends at its line feed.
    EXPECT_EQ(board.getLevelName(), "Caves\r");
}

TEST_F(Loader, HeaderForms)
{
    struct Case
    {
        std::string header;
        std::string name, author, tileset;
    };
    const Case cases[] = {
        {"Lava Run [winter]", "Lava Run ", "", "winter"},
        {"Plain", "Plain", "", ""},
        {"Two [a] [b]", "Two ", "", "a"},
        {"Open [night", "Open ", "", "night"}, // no "]": the rest is the tileset
        {"[cave]", "", "", "cave"},
        {"", "", "", ""},
        {"Odd ] [x]", "Odd ] ", "", "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.header);
        board.setAuthor("left over");
        ASSERT_TRUE(load(levelText(c.header, {"@"})));
        EXPECT_EQ(board.getLevelName(), c.name);
        EXPECT_EQ(board.getAuthor(), c.author);
        EXPECT_EQ(board.tileset, c.tileset);
        EXPECT_EQ(type(0, 0), EID_PLAYER);
    }
}

TEST_F(Loader, WideBlockWithAndWithoutAuthor)
{
    // Two characters per cell: ice under the player, a block beside it.
    const std::string row0 = "i@  x";
    ASSERT_TRUE(load(levelText("*Harbour", {row0, "", "  @"}, "\n", "", 64)));
    EXPECT_EQ(board.getLevelName(), "Harbour");
    EXPECT_EQ(board.getAuthor(), "");
    EXPECT_EQ(typeG(0, 0), EID_ICE);
    EXPECT_EQ(type(0, 0), EID_PLAYER);
    EXPECT_EQ(type(2, 0), EID_STATICBLOCK);
    EXPECT_EQ(type(1, 2), EID_PLAYER);
    EXPECT_EQ(board.levelData.size(), 24u * 65u);

    ASSERT_TRUE(load("**Harbour [winter]\n" + levelText("Anna Berg", {row0}, "\n", "", 64)));
    EXPECT_EQ(board.getLevelName(), "Harbour ");
    EXPECT_EQ(board.getAuthor(), "Anna Berg");
    EXPECT_EQ(board.tileset, "winter");
    EXPECT_EQ(type(0, 0), EID_PLAYER);
    EXPECT_EQ(typeG(0, 0), EID_ICE);
}

TEST_F(Loader, PositionsAreCountedNotLines)
{
    // A row of 31 characters: the next row's first character fills its last cell.
    std::vector<std::string> rows = {std::string(30, ' ') + "x", "@x"};
    std::string text = "Short\n" + rows[0] + "\n" + rows[1] + std::string(30, ' ') + "\n";
    for (int i = 2; i < 24; ++i)
        text += std::string(32, ' ') + "\n";
    ASSERT_TRUE(load(text));
    EXPECT_EQ(type(30, 0), EID_STATICBLOCK);
    EXPECT_EQ(type(31, 0), EID_PLAYER);
    EXPECT_EQ(type(0, 1), EID_STATICBLOCK);
}

TEST_F(Loader, OldHeaderlessFileReadsFromTheFirstByte)
{
    board.setLevelName("Before");
    const std::string first = "x" + std::string(14, ' ') + "x" + std::string(15, ' ') + "x";
    ASSERT_EQ(first.size(), 32u);
    ASSERT_TRUE(load(levelText(first, {"@"})));
    EXPECT_EQ(type(0, 0), EID_STATICBLOCK);
    EXPECT_EQ(type(15, 0), EID_STATICBLOCK);
    EXPECT_EQ(type(0, 1), EID_PLAYER);
    EXPECT_EQ(board.getLevelName(), "Before");
}

TEST_F(Loader, ConnectionGroupsNumberedInFileOrder)
{
    std::vector<std::string> rows = {"l@l"};
    std::string text = levelText("Groups", rows, "\n",
                                 "{l(1,1), g(32,24)}\n"
                                 "not a group\n"
                                 "{l(3,1)} rest {ignored}\n");
    // Ice in the last cell for the ground entry.
    text.replace(text.find('\n') + 1 + 23 * 33 + 31, 1, "i");
    ASSERT_TRUE(load(text));
    EXPECT_EQ(board.getEntityPtr(0, 0)->getBuddy(), 1);
    EXPECT_EQ(board.getEntityPtrG(31, 23)->getBuddy(), 1);
    EXPECT_EQ(board.getEntityPtr(2, 0)->getBuddy(), 2);
}

TEST_F(Loader, MalformedGroupEntriesNeverStallOrReuseNumbers)
{
    const std::vector<std::string> lines = {
        "{l(1,1), zz, l(x,2), l(3,1)}",      // bad entries are skipped
        "{l(1,1",                            // no ")" and no "}"
        "{q(, l(2,1)}",                      // a broken entry swallows up to the next ")"
        "{l(0,0), l(33,1), l(1,25), l(99999999999,1), l(-3,1)}", // outside the board
        "{l( 2, 1)}",                        // blanks before the numbers are fine
        "{}",
        "{",
        "{l(1,1)), l(2,1)}",
        "{" + std::string(100000, 'l') + "}",
    };
    std::string tail;
    for (const std::string& l : lines)
        tail += l + "\n";
    ASSERT_TRUE(load(levelText("Bad groups", {"lll@"}, "\n", tail)));
    // Group numbers count lines; an entry takes the number of its own line.
    EXPECT_EQ(board.getEntityPtr(2, 0)->getBuddy(), 1);
    EXPECT_EQ(board.getEntityPtr(1, 0)->getBuddy(), 8);
    EXPECT_EQ(board.getEntityPtr(0, 0)->getBuddy(), 8);
}

TEST_F(Loader, ConnectionToAnEmptyCellIsDropped)
{
    ASSERT_TRUE(load(levelText("Empty", {"@"}, "\n", "{b(5,5), g(1,1)}\n")));
    EXPECT_EQ(board.getEntityPtr(0, 0)->getBuddy(), -1);
}

TEST_F(Loader, NoPlayerIsRefusedWithTheDesignErrorBox)
{
    EXPECT_FALSE(load(levelText("Nobody", {"xxx"}), "levels/level7"));
    ASSERT_EQ(C_System::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(C_System::shownMessageBoxes()[0].first, "Level design error");
    EXPECT_EQ(C_System::shownMessageBoxes()[0].second, "Level does not contain player.\nlevels/level7");
    EXPECT_TRUE(board.getEntities().empty());
    // level0 and the menu board have no player and load.
    EXPECT_TRUE(load(levelText("Zero", {"xxx"}), "levels/level0"));
    EXPECT_TRUE(load(levelText("Menu", {"xxx"}), "levels/menu"));
    EXPECT_EQ(type(1, 0), EID_STATICBLOCK);
    EXPECT_EQ(C_System::shownMessageBoxes().size(), 1u);
}

TEST_F(Loader, MissingFileLeavesTheBoardAlone)
{
    ASSERT_TRUE(load(levelText("Here", {"@x"})));
    EXPECT_FALSE(io.loadLevel("levels/level99", board));
    EXPECT_EQ(type(1, 0), EID_STATICBLOCK);
    // A folder in the place of a level file is no level either.
    tmp.mkdir("levels/level5");
    EXPECT_FALSE(io.levelExists(5));
    EXPECT_FALSE(io.loadLevel("levels/level5", board));
    EXPECT_EQ(io.getLevelName(5), "");
    EXPECT_EQ(type(1, 0), EID_STATICBLOCK);
    // Nor a pipe (opening it would wait for a writer) or a device without end.
    ASSERT_EQ(mkfifo((tmp.path + "levels/level6").c_str(), 0600), 0);
    EXPECT_FALSE(io.levelExists(6));
    EXPECT_FALSE(io.loadLevel("levels/level6", board));
    EXPECT_FALSE(io.loadLevel("/dev/zero", board));
    EXPECT_EQ(type(1, 0), EID_STATICBLOCK);
    EXPECT_TRUE(C_System::shownMessageBoxes().empty());
    EXPECT_EQ(board.getLevelName(), "Here");
}

TEST_F(Loader, ALevelFileIsReadUpToItsSizeLimit)
{
    std::string text = levelText("Roomy", {"@x"});
    text.resize(C_FileLimit::LEVEL, '\n');
    EXPECT_TRUE(load(text)) << "exactly at the limit";
    EXPECT_EQ(board.getLevelName(), "Roomy");
    EXPECT_TRUE(io.levelExists(1));
    EXPECT_EQ(io.getLevelName(1), "Roomy");

    EXPECT_FALSE(load(text + "\n"));
    EXPECT_EQ(board.getLevelName(), "Roomy") << "a file past the limit is not read";
    EXPECT_FALSE(io.levelExists(1));
    EXPECT_EQ(io.getLevelName(1), "");
}

TEST_F(Loader, SecretBalloonKeepsNoLayoutText)
{
    ASSERT_TRUE(load(levelText("The Secret Balloon", {"@"})));
    EXPECT_EQ(board.levelData, "");
    ASSERT_TRUE(load(levelText("Plain", {"@"})));
    EXPECT_FALSE(board.levelData.empty());
}

TEST_F(Loader, DamagedFilesLoadOrFailButStayInsideTheBoard)
{
    // Truncated: three rows, then the file ends; the missing bytes are zeros.
    EXPECT_TRUE(load("Short\n@x\nx\n"));
    EXPECT_EQ(type(0, 0), EID_PLAYER);
    // Nothing at all.
    EXPECT_FALSE(load(""));
    // A header without an end, very long.
    EXPECT_FALSE(load(std::string(3000000, 'a')));
    // Long rows: everything past the block is ignored.
    EXPECT_TRUE(load("Long\n@" + std::string(5000, 'x') + "\n"));
    EXPECT_EQ(type(31, 23), EID_STATICBLOCK);
    // Binary garbage, narrow and wide.
    std::mt19937 rng(7);
    for (const char* mark : {"", "*", "**"})
    {
        std::string junk = mark;
        for (int i = 0; i < 5000; ++i)
            junk += static_cast<char>(rng() & 0xff);
        load(junk);
        for (C_Entity* e : board.getEntities())
            EXPECT_TRUE(C_Board::inGrid(e->getPos()));
    }
}

TEST_F(Loader, LevelCountingAndNames)
{
    for (int i = 0; i <= 12; ++i)
        tmp.write("levels/level" + std::to_string(i), levelText("Level " + std::to_string(i), {"@"}));
    tmp.write("levels/menu", "Menu\n");
    tmp.write("levels/secret", "saved game");
    tmp.write("levels/user/level1", "**Harbour [winter]\nAnna\n");
    EXPECT_EQ(io.getNumLevels(), 12u);
    EXPECT_TRUE(io.levelExists(12));
    EXPECT_FALSE(io.levelExists(13));
    EXPECT_EQ(io.getLevelName(3), "Level 3");
    EXPECT_EQ(io.getLevelName(44), "");

    C_FileIO::appSuppPath = tmp.path + "support/";
    tmp.write("support/levels/user/level1", "**Harbour [winter]\nAnna\n");
    tmp.write("support/levels/user/level2", "*Wide\n");
    io.useUserLevels();
    EXPECT_EQ(io.getLevelPath(2), tmp.path + "support/levels/user/level2");
    EXPECT_EQ(io.getNumLevels(), 2u);
    EXPECT_EQ(io.getLevelName(1), "Harbour ");
    EXPECT_EQ(io.getLevelName(2), "Wide");
}

TEST(LevelNames, SetLevelNumFromNameSearchesBothSetsUserLast)
{
    TempDir tmp;
    tmp.write("levels/level1", "Alpha\n");
    tmp.write("levels/level2", "*Beta [cave]\n");
    tmp.write("levels/level3", "Gamma\n");
    tmp.write("levels/user/level1", "Template\n");
    tmp.write("levels/blank", "Gamma\n");
    tmp.write("support/levels/user/level4", "**Gamma\nAnna\n");
    tmp.write("support/levels/user/notes.txt", "Alpha\n");
    const std::string savedSupport = C_FileIO::appSuppPath;
    C_FileIO::appSuppPath = tmp.path + "support/";
    g_Game.useDefaultLevels();

    EXPECT_FALSE(g_Game.fileIO.setLevelNumFromName("Alpha"));
    EXPECT_TRUE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.currentLevel, 1u);
    EXPECT_FALSE(g_Game.isUnnumberedLevel());

    EXPECT_TRUE(g_Game.fileIO.setLevelNumFromName("Beta "));
    EXPECT_EQ(g_Game.currentLevel, 2u);

    // The user level with the same name wins over the built-in one.
    EXPECT_TRUE(g_Game.fileIO.setLevelNumFromName("Gamma"));
    EXPECT_FALSE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.currentLevel, 4u);

    // The template inside the resources counts as a user level.
    g_Game.useDefaultLevels();
    EXPECT_FALSE(g_Game.fileIO.setLevelNumFromName("Template"));
    EXPECT_FALSE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.currentLevel, 1u);
    EXPECT_FALSE(g_Game.isUnnumberedLevel());

    // No match: user set, level 1, and the board is marked as having no slot.
    g_Game.useDefaultLevels();
    EXPECT_FALSE(g_Game.fileIO.setLevelNumFromName("Nowhere"));
    EXPECT_FALSE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.currentLevel, 1u);
    EXPECT_TRUE(g_Game.isUnnumberedLevel());
    // A saved game of a built-in level, opened next, has its slot again and
    // switches back to the built-in set.
    EXPECT_FALSE(g_Game.fileIO.setLevelNumFromName("Alpha"));
    EXPECT_TRUE(g_Game.defaultLevelsUsed());
    EXPECT_EQ(g_Game.currentLevel, 1u);
    EXPECT_FALSE(g_Game.isUnnumberedLevel());
    EXPECT_FALSE(g_Game.fileIO.setLevelNumFromName("Nowhere"));
    g_Game.setCurrentLevel(1);
    EXPECT_FALSE(g_Game.isUnnumberedLevel());

    C_FileIO::appSuppPath = savedSupport;
    g_Game.useDefaultLevels();
}

TEST(SolutionPaths, OnlyAFolderNamedDataOrLevelTestsMeansReplay)
{
    EXPECT_TRUE(C_FileIO::isSolutionPath("/home/a/game/data/levels/level3"));
    EXPECT_TRUE(C_FileIO::isSolutionPath("data/level3"));
    EXPECT_TRUE(C_FileIO::isSolutionPath("/x/level_tests/run1"));
    EXPECT_FALSE(C_FileIO::isSolutionPath("/home/a/metadata/level3"));
    EXPECT_FALSE(C_FileIO::isSolutionPath("/home/a/database/level3"));
    EXPECT_FALSE(C_FileIO::isSolutionPath("/home/a/saves/data"));
}
