// The files the game keeps, read from fixed files in tests/game/stored/ whose
// bytes were written by hand in the order the formats give their fields: the
// options, the play records and a saved game. A reader that takes two fields in
// the other order reads the wrong values here, where a test that only reads back
// what the game itself wrote would not notice. The values are chosen so that no
// two neighbouring fields hold the same one.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "entities/entities.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"
#include "support/files.h"

namespace
{
const std::string STORED = std::string(MIRVOK_SOURCE_DIR) + "/tests/game/stored/";

// The stored file's text with the archive library's own format number (the third
// word of the header) left out, so that a newer library's writer still compares.
std::string withoutLibraryVersion(const std::string& text)
{
    const std::string head = "22 serialization::archive ";
    if (text.compare(0, head.size(), head) != 0)
        return text;
    const std::size_t end = text.find(' ', head.size());
    return end == std::string::npos ? text : head + text.substr(end);
}

struct Options
{
    unsigned level, page;
    bool sound;
    std::map<std::string, bool> completed;
    bool builtIn;
    std::string language;
    bool checkUpdates, sendUsage, prefsSaved;
};

void setOptions(const Options& o)
{
    g_Game.currentLevel = o.level;
    g_Game.curPage = o.page;
    g_Game.soundOn = o.sound;
    g_Game.completedLevels = o.completed;
    g_Game.defaultLevels = o.builtIn;
    g_Game.localization = o.language;
    C_Game::checkUpdates = o.checkUpdates;
    C_Game::sendUsage = o.sendUsage;
    C_Game::prefsSaved = o.prefsSaved;
}

void expectOptions(const Options& o, const std::string& file)
{
    EXPECT_EQ(g_Game.currentLevel, o.level) << file;
    EXPECT_EQ(g_Game.curPage, o.page) << file;
    EXPECT_EQ(g_Game.soundOn, o.sound) << file;
    EXPECT_EQ(g_Game.completedLevels, o.completed) << file;
    EXPECT_EQ(g_Game.defaultLevels, o.builtIn) << file;
    EXPECT_EQ(g_Game.localization, o.language) << file;
    EXPECT_EQ(C_Game::checkUpdates.load(), o.checkUpdates) << file;
    EXPECT_EQ(C_Game::sendUsage.load(), o.sendUsage) << file;
    EXPECT_EQ(C_Game::prefsSaved.load(), o.prefsSaved) << file;
}
} // namespace

// The options: current level, page, sound, completed levels, built-in set, then
// (from version 10 on) the language and the three network flags.
TEST(StoredFiles, OptionsAreReadFieldByFieldAndWrittenInTheSameOrder)
{
    const struct
    {
        const char* file;
        Options options;
    } cases[] = {
        // Of the three flags two are alike in each file, a different two in the other.
        {"options-a", {7, 2, false, {{"Alpha", true}, {"Beta", false}}, true, "fr", false, true, true}},
        {"options-b", {3, 9, true, {{"Gamma", false}, {"Zeta", true}}, false, "en", true, true, false}},
    };
    const Options other = {30, 5, true, {{"Other", true}}, false, "de", true, false, false};
    for (const auto& c : cases)
    {
        const std::string fixed = readFile(STORED + c.file);
        ASSERT_FALSE(fixed.empty()) << c.file;
        writeFile(C_FileIO::appSuppPath + "options", fixed);
        setOptions(other);
        g_Game.prevOptionsVersion = 5;
        g_Game.fileIO.loadGameOptions();
        expectOptions(c.options, c.file);
        EXPECT_EQ(g_Game.prevOptionsVersion, 23u) << c.file;

        setOptions(c.options);
        g_Game.fileIO.saveGameOptions();
        EXPECT_EQ(withoutLibraryVersion(readFile(C_FileIO::appSuppPath + "options")), withoutLibraryVersion(fixed))
            << c.file;
    }
}

TEST(StoredFiles, AnOptionsFileOfVersionNineHoldsTheFirstFiveFieldsOnly)
{
    writeFile(C_FileIO::appSuppPath + "options", readFile(STORED + "options-v9"));
    setOptions({30, 5, false, {{"Other", true}}, true, "de", false, false, true});
    g_Game.fileIO.loadGameOptions();
    // Level 12, page 3, sound on, nothing completed, the user set; the rest as it was.
    expectOptions({12, 3, true, {}, false, "de", false, false, true}, "options-v9");
    EXPECT_EQ(g_Game.prevOptionsVersion, 9u);
}

// The record file: a list of records, each with its level, user-set flag, name,
// author, layout, moves (scrambled), completed flag and seconds, in that order.
TEST(StoredFiles, PlayRecordsAreReadFieldByFieldAndWrittenInTheSameOrder)
{
    const std::string fixed = readFile(STORED + "solution");
    ASSERT_FALSE(fixed.empty());
    const std::string path = C_FileIO::appSuppPath + "solution";
    writeFile(path, fixed);
    const std::vector<C_LevelRecord> read = loadUsageFile(path);
    ASSERT_EQ(read.size(), 2u);

    const std::string wideLayout = std::string(64, 'x') + "\ncd\n";
    EXPECT_EQ(read[0].level, 4u);
    EXPECT_TRUE(read[0].userLevel);
    EXPECT_EQ(read[0].name, "**Wide One");
    EXPECT_EQ(read[0].author, "Ann");
    EXPECT_EQ(read[0].levelData, wideLayout);
    EXPECT_EQ(read[0].solution, "UURD L") << "stored scrambled, read plain";
    EXPECT_FALSE(read[0].completed);
    EXPECT_EQ(read[0].seconds, 12.5L);

    EXPECT_EQ(read[1].level, 17u);
    EXPECT_FALSE(read[1].userLevel);
    EXPECT_EQ(read[1].name, "Narrow");
    EXPECT_EQ(read[1].author, "");
    EXPECT_EQ(read[1].levelData, "x\n");
    EXPECT_EQ(read[1].solution, "DDLR");
    EXPECT_TRUE(read[1].completed);
    EXPECT_EQ(read[1].seconds, 3.25L);

    // The same two records made afresh are written as these very bytes.
    const std::string again = C_FileIO::appSuppPath + "again";
    ASSERT_TRUE(saveUsageFile(again, {C_LevelRecord(4, true, "Wide One", "Ann", wideLayout, "UURD L", false, 12.5),
                                      C_LevelRecord(17, false, "Narrow", "", "x\n", "DDLR", true, 3.25)}));
    EXPECT_EQ(withoutLibraryVersion(readFile(again)), withoutLibraryVersion(fixed));
}

// A saved game: the board's texts, play time and gravity, then its layers and
// lists of pieces, each piece with its board, position, previous position,
// moved and touched flags and group, then the fields of its own class.
TEST(StoredFiles, ASavedGameIsReadFieldByField)
{
    const std::string fixed = readFile(STORED + "saved-game");
    ASSERT_FALSE(fixed.empty());
    C_Board board;
    std::string error;
    ASSERT_TRUE(readBoardArchive(fixed, board, &error)) << error;

    EXPECT_EQ(board.getLevelName(), "Fixed Vault");
    EXPECT_EQ(board.getAuthor(), "Ann");
    EXPECT_EQ(board.tileset, "winter");
    EXPECT_EQ(board.solution, "RRD");
    EXPECT_EQ(board.levelData, "x@ c\n i l\n");
    EXPECT_EQ(board.playTime, 12.5L);
    EXPECT_EQ(board.getGravity(), C_Coord(-1, 0));

    // The list in the order the level made its pieces.
    const std::vector<int> listed = {EID_STATICBLOCK, EID_PLAYER, EID_CHEST, EID_ICE, EID_LEVER};
    ASSERT_EQ(board.getEntities().size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        EXPECT_EQ(board.getEntities()[i]->getId(), listed[i]) << "list entry " << i;
        EXPECT_EQ(board.getEntities()[i]->getBoard(), &board);
        EXPECT_EQ(board.getEntities(listed[i]).size(), 1u) << "class list of " << listed[i];
    }

    C_Player* player = dynamic_cast<C_Player*>(board.getEntityPtr(1, 0));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getPos(), C_Coord(1, 0));
    EXPECT_EQ(player->getPrevPos(), C_Coord(2, 0));
    EXPECT_TRUE(player->getMovedThisTurn());
    EXPECT_FALSE(player->touched());
    EXPECT_EQ(player->getBuddy(), -1);
    EXPECT_EQ(player->getCollectedChests(), 1);
    EXPECT_EQ(player->getItemId(), EID_PICKAXE);
    EXPECT_TRUE(player->isSleeping());

    C_StaticBlock* wall = dynamic_cast<C_StaticBlock*>(board.getEntityPtr(0, 0));
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->isGroundBlock());
    EXPECT_TRUE(wall->isPushable());
    EXPECT_FALSE(wall->isObsidian());
    EXPECT_TRUE(wall->isRock());
    EXPECT_FALSE(wall->isInvisible());
    EXPECT_EQ(wall->getImageType(), 3);

    C_Chest* chest = dynamic_cast<C_Chest*>(board.getEntityPtr(3, 0));
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->getMovedThisTurn());
    EXPECT_TRUE(chest->touched());
    EXPECT_FALSE(chest->isOpen());

    C_Lever* lever = dynamic_cast<C_Lever*>(board.getEntityPtr(3, 1));
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->getBuddy(), 3);
    EXPECT_TRUE(lever->getState());

    ASSERT_NE(dynamic_cast<C_Ice*>(board.getEntityPtrG(1, 1)), nullptr);
    EXPECT_EQ(board.getEntityPtrG(1, 1)->getPos(), C_Coord(1, 1));
}

TEST(StoredFiles, ASavedGameWhoseClassListNamesAPieceTheMainListLacksIsRefused)
{
    // The fixed saved game with the lever left out of the main list (its count
    // one less, its reference gone) but still in the lever's class list.
    std::string damaged = readFile(STORED + "saved-game");
    const std::string list = " 0 0 5 0 4 5 5 8 6 11 2 2 7 14 ";
    const std::size_t at = damaged.find(list);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, list.size(), " 0 0 4 0 4 5 5 8 6 11 2 2 ");
    C_Board board;
    std::string error;
    EXPECT_FALSE(readBoardArchive(damaged, board, &error));
    EXPECT_EQ(error, "the board data is damaged");
}
