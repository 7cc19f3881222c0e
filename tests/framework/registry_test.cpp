/*
 * Checks how level characters become pieces: the registry maps sets of characters to factories,
 * and C_Entity::create or board.addEntity makes a piece through the factory whose set holds the
 * character. The expected class and layer of each character come from one table, and further tests
 * cover variants, unknown characters, repeated registration and the direct lookup against the
 * walk. The registry is a singleton shared by the tests, so a test that adds a set must take it
 * out again, or the count of 38 checked here breaks. The last test goes through the list of kinds,
 * which also names pieces that have no level character.
 */
#include "framework/registry.h"
#include "tests/framework/framework_fixture.h"
#include <memory>

using RegistryTest = FrameworkTest;

namespace
{
struct AlphabetRow
{
    char c;
    int id;
    // Kept per character, not per class: '8' and 'x' both make EID_STATICBLOCK, but '8' lies in
    // the ground layer and 'x' in the upper one.
    bool ground;
};

// Every character of the level alphabet, its class and its layer.
const AlphabetRow ALPHABET[] = {
    {'@', EID_PLAYER, false},       {'\\', EID_SLANTEDWALL, true},   {'/', EID_SLANTEDWALL, true},
    {'0', EID_BLACKBALL, false},    {'x', EID_STATICBLOCK, false},   {'X', EID_STATICBLOCK, false},
    {'O', EID_STATICBLOCK, false},  {'R', EID_STATICBLOCK, false},   {'8', EID_STATICBLOCK, true},
    {'.', EID_STATICBLOCK, false},  {'c', EID_CHEST, false},         {'C', EID_CHEST, false},
    {'H', EID_STAIRS, false},       {'"', EID_STAIRS, false},        {'m', EID_SPIDER, false},
    {'g', EID_GRAVITYSHIFT, false}, {'9', EID_GRAVITYSHIFT, false},  {'(', EID_ONEWAYDOOR, true},
    {')', EID_ONEWAYDOOR, true},    {'n', EID_ONEWAYDOOR, true},     {'u', EID_ONEWAYDOOR, true},
    {'<', EID_ARROW, false},        {'>', EID_ARROW, false},         {'^', EID_ARROW, false},
    {'v', EID_ARROW, false},        {'P', EID_PICKAXE, false},       {'F', EID_FIRE, false},
    {'+', EID_ARROWPASSAGE, true},  {'-', EID_ARROWPASSAGE, true},   {'|', EID_ARROWPASSAGE, true},
    {'s', EID_SMARTMONSTER, false}, {'S', EID_SMARTMONSTER, false},  {'Q', EID_SMARTMONSTER, false},
    {'p', EID_PUSHBLOCK, false},    {'I', EID_PUSHBLOCK, false},     {'1', EID_PUSHBUTTON, false},
    {'4', EID_PUSHBUTTON, false},   {'G', EID_GENERATOR, false},     {'6', EID_GENERATOR, false},
    {'V', EID_GENERATOR, false},    {'5', EID_GENERATOR, false},     {'#', EID_FENCE, false},
    {'i', EID_ICE, true},           {'!', EID_SPIKEMONSTER, false},  {'T', EID_TURRET, false},
    {'o', EID_HOLE, false},         {'f', EID_FALLFLOOR, true},      {'b', EID_BALLOON, false},
    {'A', EID_CONVEYORBELT, true},  {'U', EID_CONVEYORBELT, true},   {'[', EID_CONVEYORBELT, true},
    {']', EID_CONVEYORBELT, true},  {'w', EID_SEA, true},            {'d', EID_SEA, true},
    {'D', EID_SEA, true},           {'W', EID_WHIRLPOOL, true},      {'r', EID_RAFT, false},
    {'{', EID_FASTFORWARD, true},   {'}', EID_FASTFORWARD, true},    {'Z', EID_FASTFORWARD, true},
    {'z', EID_FASTFORWARD, true},   {'M', EID_SEAMONSTER, false},    {'l', EID_LEVER, false},
    {'*', EID_GOAL, true},          {'$', EID_PRESSUREPLATE, true},  {'e', EID_DOOR, true},
    {'E', EID_DOOR, true},          {'\'', EID_LASER, false},        {',', EID_LASER, false},
    {'K', EID_LASER, false},        {'k', EID_LASER, false},         {':', EID_LASERBEAM, false},
    {'_', EID_CART, true},          {'`', EID_CRANE, false},
};
}

TEST_F(RegistryTest, EveryCharacterMakesItsClassInItsLayer)
{
    // Numbers the rows so that each piece gets a cell of its own, 32 to a line: row 33 goes to (1,
    // 1). With a shared cell, a piece left by an earlier row could be mistaken for the new one.
    int x = 0;
    for (const AlphabetRow& row : ALPHABET)
    {
        ASSERT_TRUE(board.addEntity(x % 32, x / 32, row.c)) << row.c;
        C_Entity* e = row.ground ? board.getEntityPtrG(x % 32, x / 32) : board.getEntityPtr(x % 32, x / 32);
        ASSERT_NE(e, nullptr) << row.c;
        EXPECT_EQ(e->getId(), row.id) << row.c;
        EXPECT_EQ(e->getPos(), C_Coord(x % 32, x / 32));
        x++;
    }
}

TEST_F(RegistryTest, TheAlphabetHasThirtyEightClassesAndNoSharedCharacter)
{
    const FactorySingleton::Registry& reg = FactorySingleton::get();
    EXPECT_EQ(reg.size(), 38u);
    // Joins the sets of all classes and sorts them, so that a character claimed by two classes
    // stands next to its twin, where adjacent_find sees it.
    std::string all;
    for (const auto& entry : reg)
        all += entry.first;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << all;
    EXPECT_EQ(reg.count("xXOR8."), 1u);
    EXPECT_EQ(reg.count("[]UA"), 1u);
    EXPECT_EQ(reg.count("{}Zz"), 1u);
}

TEST_F(RegistryTest, VariantsAreDecodedByTheConstructor)
{
    std::unique_ptr<C_Entity> pushable(C_Entity::create(0, 0, 'X', &board));
    // Fatal on a mismatch, because the static_cast below is undefined if the piece is of another
    // class.
    ASSERT_EQ(pushable->getId(), EID_STATICBLOCK);
    EXPECT_TRUE(static_cast<C_StaticBlock*>(pushable.get())->isPushable());
    std::unique_ptr<C_Entity> beam(C_Entity::create(0, 0, ':', &board));
    EXPECT_EQ(beam->getId(), EID_LASERBEAM);
    std::unique_ptr<C_Entity> laser(C_Entity::create(0, 0, 'k', &board));
    EXPECT_EQ(static_cast<C_Laser*>(laser.get())->getDirection(), C_Coord(-1, 0));
    std::unique_ptr<C_Entity> wall(C_Entity::create(0, 0, '/', &board));
    EXPECT_EQ(static_cast<C_SlantedWall*>(wall.get())->getXDir(), -1);

    // A sea with a drawbridge makes the bridge and lists it on the board first.
    ASSERT_TRUE(board.addEntity(2, 2, 'D'));
    C_Sea* sea = static_cast<C_Sea*>(board.getEntityPtrG(2, 2));
    ASSERT_NE(sea->getDrawbridge(), nullptr);
    EXPECT_TRUE(sea->isBlocked());
    // Only the sea and its bridge count: the pieces made above came from C_Entity::create, which
    // leaves them off the board's list, so the unique_ptrs own them.
    ASSERT_EQ(board.getEntities().size(), 2u);
    EXPECT_EQ(board.getEntities()[0], sea->getDrawbridge());
    EXPECT_EQ(board.getEntities(EID_DRAWBRIDGE).size(), 1u);
}

TEST_F(RegistryTest, UnknownCharactersMakeNothing)
{
    // The character is printed as a number on failure, since '\0' and '\n' would not be readable
    // in the message.
    for (char c : {'y', ' ', '\0', '\n', '~'})
        EXPECT_EQ(C_Entity::create(0, 0, c, &board), nullptr) << int(c);
}

TEST_F(RegistryTest, TheFirstRegistrationOfAKeyWins)
{
    class Impostor : public factory
    {
    public:
        C_Entity* make_me(int x, int y, char, C_Board* b) override { return new TestMover(x, y, b, EID_CRANE); }
    };
    // Were this registration to win, '@' would give a TestMover with EID_CRANE, which both the id
    // and the dynamic_cast below would show.
    C_Entity::register_me("@", boost::shared_ptr<factory>(new Impostor()));
    std::unique_ptr<C_Entity> e(C_Entity::create(0, 0, '@', &board));
    EXPECT_EQ(e->getId(), EID_PLAYER);
    EXPECT_NE(dynamic_cast<C_Player*>(e.get()), nullptr);
}

TEST_F(RegistryTest, TheDirectTableAnswersAsTheWalkForEveryCharacter)
{
    // The counter is an int because a char cannot reach 256, so the loop would never end.
    for (int c = 0; c < 256; c++)
        EXPECT_EQ(FactorySingleton::lookup(static_cast<char>(c)), FactorySingleton::walk(static_cast<char>(c)))
            << "character " << c;
    // Characters with the high bit set index the table as unsigned too.
    EXPECT_EQ(FactorySingleton::lookup('\xff'), nullptr);
}

TEST_F(RegistryTest, ASetListedForAWhileIsFoundUntilItIsRemoved)
{
    class Stranger : public factory
    {
    public:
        C_Entity* make_me(int x, int y, char, C_Board* b) override { return new TestMover(x, y, b, EID_CRANE); }
    };
    // Neither character is in the level alphabet. The piece is made from the second one, which
    // shows that a set is found by more than its first character.
    const std::string chars = "\x80\x81";
    FactorySingleton::add(chars, boost::shared_ptr<factory>(new Stranger()));
    std::unique_ptr<C_Entity> e(C_Entity::create(0, 0, '\x81', &board));
    // Removed before the first assertion: a failed ASSERT leaves the test at once, and the set
    // would stay registered for the tests that follow. The piece already made outlives its
    // factory's entry.
    FactorySingleton::remove(chars);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getId(), EID_CRANE);
    EXPECT_EQ(C_Entity::create(0, 0, '\x81', &board), nullptr);
    EXPECT_EQ(FactorySingleton::get().size(), 38u);
}

namespace
{
// The piece the list of kinds promises for a line: made from its first level
// character when level files name it, else as the archive's reader makes it.
template <KindAlphabet alphabet, class T> std::unique_ptr<C_Entity> pieceOfKind(C_Board* board)
{
    // Must be if constexpr: the branch not taken is then not instantiated, so a class needs only
    // getChars() or only a default constructor, whichever its line calls for.
    if constexpr (alphabet == KIND_ALPHABET)
        return std::unique_ptr<C_Entity>(C_Entity::create(0, 0, T::getChars()[0], board));
    else
        return std::unique_ptr<C_Entity>(new T());
}
} // namespace

TEST_F(RegistryTest, EveryLineOfTheListOfKindsIsItsClassWithItsId)
{
// Expanded once for each line of MIRVOK_KINDS, where alphabet is pasted into a KIND_ constant to
// choose how the piece is made. The braces give each expansion its own e. The null check has to
// come before typeid(*e), which yields the class of the actual object rather than C_Entity. The id
// is compared as well, since a piece of the right class could still report another one.
#define CHECK_KIND(id, enumerator, cls, version, alphabet, turn)                    \
    {                                                                                \
        std::unique_ptr<C_Entity> e = pieceOfKind<KIND_##alphabet, cls>(&board);    \
        ASSERT_NE(e, nullptr) << #cls;                                               \
        EXPECT_EQ(typeid(*e), typeid(cls)) << #cls;                                  \
        EXPECT_EQ(e->getId(), id) << #cls;                                           \
    }
    MIRVOK_KINDS(CHECK_KIND)
#undef CHECK_KIND
}
