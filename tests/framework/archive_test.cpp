#include "framework/archive.h"
#include "framework/registry.h"
#include "tests/framework/framework_fixture.h"
#include <map>
#include <set>
#include <sstream>

namespace
{
class ArchiveTest : public FrameworkTest
{
protected:
    void TearDown() override
    {
        g_Game.setSecretLevel(false);
        FrameworkTest::TearDown();
    }
    std::string write(C_Board& b)
    {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(writeBoardArchive(out, b, &error)) << error;
        return out.str();
    }
    bool read(const std::string& text, C_Board& into, std::string* error = nullptr)
    {
        std::istringstream in(text);
        return readBoardArchive(in, into, error);
    }
    // The board's class version is the last number of the archive's first line.
    static std::string withBoardVersion(std::string text, int version)
    {
        size_t eol = text.find('\n');
        size_t sp = text.rfind(' ', eol);
        return text.substr(0, sp + 1) + std::to_string(version) + text.substr(eol);
    }
    // A board with pieces of both layers and both bases, groups and a bridge.
    void fillSample(C_Board& b)
    {
        fillBoard(b, {"i@x     ",
                      "  X >   ",
                      "d D w   ",
                      "  m *   "},
                  true);
        connectGroup(b, 1, {{'u', C_Coord(2, 1)}});
        connectGroup(b, 2, {{'u', C_Coord(0, 0)}, {'g', C_Coord(0, 2)}});
        b.setLevelName("Sample");
        b.setAuthor("Tester");
        b.tileset = "winter";
        b.solution = "UDLR ";
        b.playTime = 42.5L;
        b.setGravity(C_Coord(-1, 0));
    }
};
}

TEST_F(ArchiveTest, RoundTripKeepsPiecesCellsListsAndTexts)
{
    fillSample(board);
    C_Board copy;
    std::string error;
    ASSERT_TRUE(read(write(board), copy, &error)) << error;

    EXPECT_EQ(copy.getLevelName(), "Sample");
    EXPECT_EQ(copy.getAuthor(), "Tester");
    EXPECT_EQ(copy.tileset, "winter");
    EXPECT_EQ(copy.solution, "UDLR ");
    EXPECT_EQ(copy.levelData, board.levelData);
    EXPECT_EQ(copy.playTime, 42.5L);
    EXPECT_EQ(copy.getGravity(), C_Coord(-1, 0));

    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            EXPECT_EQ(copy.getEntityType(x, y), board.getEntityType(x, y)) << x << "," << y;
            EXPECT_EQ(copy.getEntityTypeG(x, y), board.getEntityTypeG(x, y)) << x << "," << y;
        }
    ASSERT_EQ(copy.getEntities().size(), board.getEntities().size());
    for (size_t i = 0; i < board.getEntities().size(); i++)
    {
        C_Entity* a = board.getEntities()[i];
        C_Entity* b = copy.getEntities()[i];
        EXPECT_EQ(b->getId(), a->getId()) << i;
        EXPECT_EQ(b->getPos(), a->getPos()) << i;
        EXPECT_EQ(b->getPrevPos(), a->getPrevPos()) << i;
        EXPECT_EQ(b->getBuddy(), a->getBuddy()) << i;
        EXPECT_EQ(b->getBoard(), &copy) << i; // every piece points to the board it was read into
        EXPECT_EQ(typeid(*b), typeid(*a)) << i;
    }
    EXPECT_TRUE(copy.checkLists());
    for (int id = 0; id < NUM_ENTITY_TYPES; id++)
        EXPECT_EQ(copy.getEntities(id).size(), board.getEntities(id).size()) << id;

    // A piece in a layer and in two lists is one object.
    C_Entity* player = copy.getEntityPtr(0, 0);
    EXPECT_EQ(copy.getPlayerPtr(), player);
    EXPECT_EQ(copy.getEntities()[1], player);
    EXPECT_EQ(player->getBuddy(), 2);
    EXPECT_EQ(copy.getEntityPtr(2, 1)->getBuddy(), 1);
    EXPECT_EQ(static_cast<C_Arrow*>(copy.getEntityPtr(2, 1))->getDirection(), C_Coord(1, 0));
    EXPECT_EQ(static_cast<C_Spider*>(copy.getEntityPtr(1, 3))->getDirection(), C_Coord(-1, 0));
    // Drawbridges stand in no layer; the lists carry them.
    EXPECT_EQ(copy.getEntities(EID_DRAWBRIDGE).size(), 2u);
    EXPECT_EQ(copy.getEntities(EID_DRAWBRIDGE)[0]->getPos(), C_Coord(0, 2));
}

TEST_F(ArchiveTest, WritingTwiceGivesTheSameText)
{
    fillSample(board);
    std::string first = write(board);
    C_Board copy;
    ASSERT_TRUE(read(first, copy));
    // The read board writes back what it was read from, but for the piece
    // addresses the archive does not store.
    EXPECT_EQ(write(copy), first);
}

TEST_F(ArchiveTest, StartTimeIsLeftToTheLoader)
{
    fillSample(board);
    C_Board copy;
    copy.setStartTime(12345);
    ASSERT_TRUE(read(write(board), copy));
    EXPECT_EQ(copy.getStartTime(), 12345);
}

TEST_F(ArchiveTest, VersionGateOfOldAndSecretBoards)
{
    fillSample(board);
    std::string text = write(board);
    ASSERT_NE(text.find("C_StaticBlock"), std::string::npos);

    // A board older than version 21 reads as nothing: the target keeps what it had.
    C_Board old;
    old.setLevelName("kept");
    ASSERT_TRUE(read(withBoardVersion(text, 20), old));
    EXPECT_EQ(old.getLevelName(), "kept");
    EXPECT_TRUE(old.getEntities().empty());

    // Version 21 is read only once the secret exit has been reached.
    C_Board locked;
    g_Game.setSecretLevel(false);
    ASSERT_TRUE(read(withBoardVersion(text, 21), locked));
    EXPECT_TRUE(locked.getEntities().empty());
    C_Board open;
    g_Game.setSecretLevel(true);
    ASSERT_TRUE(read(withBoardVersion(text, 21), open));
    EXPECT_EQ(open.getEntities().size(), board.getEntities().size());
    EXPECT_EQ(open.getLevelName(), "Sample");
}

TEST_F(ArchiveTest, DamagedArchivesAreRefusedWithAMessage)
{
    fillSample(board);
    std::string text = write(board);
    std::string unknownClass = text;
    size_t at = unknownClass.find("8 C_Player");
    ASSERT_NE(at, std::string::npos);
    unknownClass.replace(at, 10, "8 C_Plover");

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "this is not a saved game\n"},
        {"binary", std::string("\x00\x01\x02\xff\xfe", 5)},
        {"truncated", text.substr(0, text.size() / 2)},
        {"unknown class", unknownClass},
        {"huge count", text.substr(0, text.find('\n') + 1) + "0 0 999999999999 "},
    };
    for (const auto& c : cases)
    {
        C_Board target;
        std::string error;
        EXPECT_FALSE(read(c.second, target, &error)) << c.first;
        EXPECT_FALSE(error.empty()) << c.first;
        target.clear(); // what was read in part is released without trouble
    }
}

TEST_F(ArchiveTest, AStreamThatFailsIsAFailedWrite)
{
    // Every byte fits into the buffer, but handing them on fails: a full disk
    // seen only when the stream is flushed.
    struct FailsOnFlush : std::stringbuf
    {
        int sync() override { return -1; }
    };
    // A stream that refuses from the first byte.
    struct RefusesEverything : std::streambuf
    {
        int overflow(int) override { return traits_type::eof(); }
    };
    fillSample(board);
    FailsOnFlush late;
    RefusesEverything early;
    for (std::streambuf* buf : {static_cast<std::streambuf*>(&late), static_cast<std::streambuf*>(&early)})
    {
        std::ostream out(buf);
        std::string error;
        EXPECT_FALSE(writeBoardArchive(out, board, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ArchiveTest, APieceOutsideItsCellIsRefused)
{
    // A damaged save whose piece claims a cell off the board must not get past
    // the reader: every later rule indexes the layers with that position.
    fillBoard(board, {"@x"});
    board.getEntityPtr(1, 0)->setPos(C_Coord(99, 0));
    C_Board target;
    std::string error;
    EXPECT_FALSE(read(write(board), target, &error));
    EXPECT_EQ(error, "the board data is damaged");
    board.getEntityPtr(1, 0)->setPos(C_Coord(1, 0));
}

TEST(ArchiveKeys, EveryKindIsSavedUnderItsClassNameWithItsVersion)
{
    // These names and numbers are written into every saved game, the shipped
    // secret level included: they must read exactly so, whatever the list of
    // kinds looks like.
    const std::map<std::string, int> expected = {
        {"C_Player", 23},     {"C_SlantedWall", 0},  {"C_BlackBall", 0},      {"C_StaticBlock", 23},
        {"C_Chest", 23},      {"C_Stairs", 0},       {"C_Spider", 0},         {"C_GravityShift", 23},
        {"C_OneWayDoor", 0},  {"C_Arrow", 0},        {"C_Pickaxe", 0},        {"C_Fire", 0},
        {"C_ArrowPassage", 0}, {"C_SmartMonster", 23}, {"C_PushBlock", 23},  {"C_PushButton", 0},
        {"C_Generator", 0},   {"C_Fence", 0},        {"C_Ice", 0},            {"C_SpikeMonster", 0},
        {"C_Turret", 0},      {"C_Fireball", 0},     {"C_Hole", 0},           {"C_FallFloor", 0},
        {"C_Balloon", 0},     {"C_ConveyorBelt", 0}, {"C_Sea", 23},           {"C_Whirlpool", 0},
        {"C_Raft", 0},        {"C_FastForward", 0},  {"C_SeaMonster", 23},    {"C_Drawbridge", 0},
        {"C_Lever", 0},       {"C_Goal", 0},         {"C_PressurePlate", 0},  {"C_Door", 0},
        {"C_Laser", 0},       {"C_LaserBeam", 0},    {"C_Cart", 23},          {"C_Crane", 0},
    };
    std::map<std::string, int> saved;
#define SAVED_AS(id, enumerator, cls, classVersion, alphabet, turn) \
    saved[boost::serialization::guid<cls>()] = boost::serialization::version<cls>::value;
    MIRVOK_KINDS(SAVED_AS)
#undef SAVED_AS
    EXPECT_EQ(saved, expected);
    EXPECT_STREQ(boost::serialization::guid<C_Coord>(), "C_Coord");
    EXPECT_EQ(int(boost::serialization::version<C_Board>::value), 23);
    EXPECT_EQ(int(boost::serialization::version<C_Entity>::value), 23);
    EXPECT_EQ(int(boost::serialization::version<C_DirectionalEntity>::value), 23);
}

TEST_F(ArchiveTest, EveryKindReadsBackAsItsOwnClass)
{
    // One piece of every set of level characters, a drawbridge (in its sea) and
    // a fireball in flight.
    int cell = 0;
    for (const auto& entry : FactorySingleton::get())
    {
        ASSERT_TRUE(board.addEntity(cell % BOARD_WIDTH, cell / BOARD_WIDTH, entry.first[0])) << entry.first;
        cell++;
    }
    ASSERT_TRUE(board.addEntity(6, 20, 'D'));
    board.addEntity(new C_Fireball(5, 20, &board, C_Coord(1, 0)));
    C_Board copy;
    std::string error;
    ASSERT_TRUE(read(write(board), copy, &error)) << error;
    ASSERT_EQ(copy.getEntities().size(), board.getEntities().size());
    std::set<int> ids;
    for (size_t i = 0; i < board.getEntities().size(); i++)
    {
        EXPECT_EQ(typeid(*copy.getEntities()[i]), typeid(*board.getEntities()[i])) << i;
        ids.insert(copy.getEntities()[i]->getId());
    }
    EXPECT_EQ(ids.size(), size_t(KIND_COUNT));
}
