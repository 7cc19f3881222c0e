// In-memory copies of a board: a board restored from a copy plays on exactly as
// the original would, on every level the game ships, and the copy holds the
// state that a saved game leaves out.
#include "framework/boardcopy.h"
#include "entities/entities.h"
#include "game/game.h"
#include "game/record.h"
#include "tests/entities/piece_fixture.h"
#include "tests/support/files.h"

#include <cstring>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace
{
const std::string DATA = std::string(MIRVOK_SOURCE_DIR) + "/data/";

std::string copyOf(C_Board& board)
{
    std::string copy;
    EXPECT_TRUE(copyBoard(board, copy));
    return copy;
}

// Where two copies first differ, for a message ("" when they are equal).
std::string difference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "copies of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes differ from byte " +
           std::to_string(i);
}

// Keeps the controller's death handling quick, as a search does.
struct QuickDeaths
{
    bool before = g_Game.quickDeaths;
    QuickDeaths() { g_Game.quickDeaths = true; }
    ~QuickDeaths() { g_Game.quickDeaths = before; }
};

class BoardCopyTest : public PieceTest
{
protected:
    // The shipped solution of a level: its moves, and the whole copy of the
    // board before the first and after each.
    struct Shipped
    {
        std::string moves;
        std::vector<std::string> straight;
    };
    // Runs the test on the shipped solution of every level, deaths quick as in
    // a search, and the board played on again after the solution.
    void eachShipped(const std::function<void(unsigned, const std::string&, const std::vector<std::string>&)>& test)
    {
        QuickDeaths quick;
        for (unsigned n = 1; n <= 30 && !HasFatalFailure(); ++n)
        {
            Shipped shipped;
            playShipped(n, shipped);
            if (!HasFatalFailure())
                test(n, shipped.moves, shipped.straight);
        }
    }
    // Plays the shipped solution of level n from the level as loaded.
    void playShipped(unsigned n, Shipped& shipped)
    {
        const std::string level = DATA + "levels/level" + std::to_string(n);
        std::string& moves = shipped.moves;
        std::vector<std::string>& straight = shipped.straight;
        moves = solutionMoves(readFile(DATA + "level_tests/level" + std::to_string(n)));
        g_Game.currentLevel = n;
        g_Game.setState(STATE_PLAYING);
        ASSERT_TRUE(g_Game.fileIO.loadLevel(level, board())) << n;
        straight.assign(1, copyOf(board()));
        for (char m : moves)
        {
            g_Game.playMove(m);
            straight.push_back(copyOf(board()));
        }
        ASSERT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;
        g_Game.setSecretLevel(false);
        g_Game.setState(STATE_PLAYING); // for the board to be played again
    }
};
} // namespace

TEST_F(BoardCopyTest, ARestoredBoardPlaysTheShippedSolutionsAsTheOriginal)
{
    for (unsigned n = 1; n <= 30; ++n)
    {
        const std::string level = DATA + "levels/level" + std::to_string(n);
        const std::string moves = solutionMoves(readFile(DATA + "level_tests/level" + std::to_string(n)));
        ASSERT_FALSE(moves.empty()) << n;

        // Straight through from the level as loaded, noting the board after
        // every move. (Loading again would not do for the second run: some
        // pieces pick their looks at random.)
        g_Game.currentLevel = n;
        g_Game.setState(STATE_PLAYING);
        ASSERT_TRUE(g_Game.fileIO.loadLevel(level, board())) << n;
        const std::string loaded = copyOf(board());
        std::vector<std::string> straight;
        for (char m : moves)
        {
            g_Game.playMove(m);
            straight.push_back(copyOf(board()));
        }
        ASSERT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;

        // Again, the board copied and restored before every move.
        g_Game.setState(STATE_PLAYING);
        C_BoardCopier copier;
        ASSERT_TRUE(copier.restore(loaded, board())) << n;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            const std::string before = copyOf(board());
            ASSERT_TRUE(copier.restore(before, board())) << n;
            ASSERT_EQ(difference(copyOf(board()), before), "") << "level " << n << " before move " << i;
            g_Game.playMove(moves[i]);
            ASSERT_EQ(difference(copyOf(board()), straight[i]), "")
                << "level " << n << " after move " << i << " '" << moves[i] << "'";
        }
        EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;
        g_Game.setSecretLevel(false);
    }
}

TEST_F(BoardCopyTest, ARestoreOfTheBoardAsLeftReadsBackEveryMoveTried)
{
    // As a search does: from each board of the shipped solution every move is
    // tried, the child copied, and the board restored to the parent by reading
    // only what the move changed (or all of it after a death). Every restore
    // must give the parent back, and the shipped move must then play on as
    // straight through. A death leaves the board as it died, as in a search.
    // The copier's own copies must be those of a fresh copier, although it
    // writes the columns of the layers that did not change as it remembers them.
    eachShipped([&](unsigned n, const std::string& moves, const std::vector<std::string>& straight) {
        C_BoardCopier copier;
        ASSERT_TRUE(copier.restore(straight[0], board())) << n;
        bool asLeft = true;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            const std::string& parent = straight[i];
            for (char m : std::string("UDLR ") + moves[i])
            {
                ASSERT_TRUE(copier.restore(parent, board(), asLeft)) << n;
                asLeft = true;
                g_Game.setState(STATE_PLAYING);
                ASSERT_EQ(difference(copyOf(board()), parent), "")
                    << "level " << n << " before move " << i << ", after trying '" << m << "'";
                g_Game.playMove(m);
                asLeft = false;
                if (g_Game.getState() == STATE_PLAYING)
                {
                    ASSERT_TRUE(copier.copy(board())) << n;
                    asLeft = true;
                    ASSERT_EQ(difference(std::string(copier.bytes()), copyOf(board())), "") << n;
                }
            }
            if (i + 1 < moves.size())
            {
                ASSERT_EQ(difference(copyOf(board()), straight[i + 1]), "")
                    << "level " << n << " after move " << i << " '" << moves[i] << "'";
            }
        }
        EXPECT_EQ(g_Game.getState(), static_cast<unsigned>(STATE_LEVEL_COMPLETE)) << n;
        g_Game.setSecretLevel(false);
    });
}

TEST_F(BoardCopyTest, HoldsWhatASavedGameLeavesOut)
{
    // A box of walls, the player, a push block and a pressure plate.
    ASSERT_TRUE(load({"xxxxxx", "x@p $x", "xxxxxx"}));
    const std::string start = copyOf(board());

    // The cell a piece came from and the turn's bookkeeping are state too.
    C_Entity* p = player();
    p->setPrevPos(C_Coord(2, 1));
    EXPECT_NE(copyOf(board()), start);
    p->setPrevPos(p->getPos());
    EXPECT_EQ(copyOf(board()), start);

    // A plate that a piece has just reached reacts in its next turn: which
    // piece is part of the copy (a saved game drops it).
    C_PressurePlate* plate = groundAt<C_PressurePlate>(4, 1);
    ASSERT_NE(plate, nullptr);
    plate->detect(upperAt<C_Entity>(2, 1));
    const std::string pending = copyOf(board());
    EXPECT_NE(pending, start);
    C_BoardCopier restorer;
    ASSERT_TRUE(restorer.restore(pending, board()));
    plate = groundAt<C_PressurePlate>(4, 1);
    ASSERT_NE(plate->getPendingActivator(), nullptr);
    EXPECT_EQ(plate->getPendingActivator(), board().getEntityPtr(2, 1));
    EXPECT_EQ(difference(copyOf(board()), pending), "");
}

TEST_F(BoardCopyTest, RefusesBytesThatAreNoCopy)
{
    ASSERT_TRUE(load({"xxxx", "x@ x", "xxxx"}));
    const std::string copy = copyOf(board());
    C_BoardCopier copier;
    // Found out before a piece is read: the board stays as it was.
    for (const std::string& bad : {std::string(), copy.substr(0, copy.size() / 2), copy + "x",
                                   std::string(copy.size(), '\xff')})
    {
        EXPECT_FALSE(copier.restore(bad, board())) << bad.size();
        EXPECT_EQ(difference(copyOf(board()), copy), "") << bad.size();
    }
    // Found out once pieces are being read (the board's list claims more
    // pieces than the copy holds bytes): the board may be left empty, but a
    // copy restores again, whether the copier knew the board or not.
    std::uint32_t listAt;
    std::memcpy(&listAt, copy.data() + 8, sizeof listAt); // where the board's list starts
    listAt += 2; // after how much of it is the reference's at its start and its end (none)
    ASSERT_LT(listAt + 3, copy.size());
    ASSERT_TRUE(copier.copy(board()));
    for (bool asLeft : {true, false})
    {
        std::string damaged = copy;
        damaged.replace(listAt, 3, "\xff\xff\x03");
        EXPECT_FALSE(copier.restore(damaged, board(), asLeft));
        ASSERT_TRUE(copier.restore(copy, board()));
        EXPECT_EQ(difference(copyOf(board()), copy), "");
        EXPECT_NE(board().getPlayerPtr(), nullptr);
    }
}

TEST_F(BoardCopyTest, CopiesAgainstAReferenceRestoreAndTellBoardsApartAsWholeCopiesDo)
{
    // As the solver does: the reference is taken one move from the start, and
    // every move is tried from each board of the shipped solution, the board
    // restored from the copier's own copies. A copy against the reference must
    // stand for one board only (as its whole copy does), and restore it.
    eachShipped([&](unsigned n, const std::string& moves, const std::vector<std::string>& straight) {
        C_BoardCopier copier;
        ASSERT_TRUE(copier.restore(straight[1], board())) << n;
        ASSERT_TRUE(copier.keepAsReference(board())) << n;
        // Whole copies made before restore with it too.
        std::vector<std::string> parents;
        for (const std::string& whole : straight)
        {
            ASSERT_TRUE(copier.restore(whole, board())) << n;
            ASSERT_TRUE(copier.copy(board())) << n;
            parents.emplace_back(copier.bytes());
            ASSERT_LT(parents.back().size(), whole.size()) << n;
        }
        std::map<std::string, std::string> wholeOf; // a copy against the reference, and the board's whole copy
        bool asLeft = false;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            for (char m : std::string("UDLR ") + moves[i])
            {
                ASSERT_TRUE(copier.restore(parents[i], board(), asLeft)) << n;
                asLeft = true;
                g_Game.setState(STATE_PLAYING);
                ASSERT_EQ(difference(copyOf(board()), straight[i]), "")
                    << "level " << n << " before move " << i << ", after trying '" << m << "'";
                g_Game.playMove(m);
                asLeft = false;
                if (g_Game.getState() != STATE_PLAYING)
                    continue;
                const std::string whole = copyOf(board());
                ASSERT_TRUE(copier.copy(board())) << n;
                asLeft = true;
                const auto known = wholeOf.emplace(std::string(copier.bytes()), whole);
                ASSERT_EQ(difference(known.first->second, whole), "")
                    << "level " << n << ": one copy for two boards, after move " << i << " '" << m << "'";
            }
        }
        // Each copy restores its board, whatever the board was before.
        for (const auto& copy : wholeOf)
        {
            ASSERT_TRUE(copier.restore(copy.first, board())) << n;
            ASSERT_EQ(difference(copyOf(board()), copy.second), "") << "level " << n;
        }
        EXPECT_GT(wholeOf.size(), moves.size() / 2) << n;
    });
}

namespace
{
// The length of the fields of the first piece of the kind in a copy made
// against no reference, or 0 when there is none.
size_t fieldsOfKind(const std::string& copy, int kind)
{
    std::uint32_t at;
    std::memcpy(&at, copy.data(), sizeof at); // where the pieces start
    auto number = [&](size_t& n) {
        n = 0;
        for (int shift = 0; at < copy.size(); shift += 7)
        {
            const unsigned char b = static_cast<unsigned char>(copy[at++]);
            n |= static_cast<size_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return;
        }
    };
    while (at < copy.size())
    {
        size_t run, k, length;
        number(run);
        EXPECT_EQ(run, 0u) << "a copy against no reference has no piece as the reference's";
        number(k);
        number(length);
        if (static_cast<int>(k) == kind)
            return length;
        at += static_cast<std::uint32_t>(length);
    }
    return 0;
}
} // namespace

TEST_F(BoardCopyTest, AWallOrIceThatChangesIsNoLongerTakenAsTheReferences)
{
    // A copy takes a wall or a piece of ice that says what its reference piece
    // says as that piece, reading the fields through their getters. The
    // copier reads every field the two write into a copy: a field added to
    // their serialize changes these lengths and must be read there too.
    ASSERT_TRUE(load({"xxxxxx", "x@ i x", "xxxxxx"}));
    const std::string whole = copyOf(board());
    EXPECT_EQ(fieldsOfKind(whole, EID_STATICBLOCK), 41u);
    EXPECT_EQ(fieldsOfKind(whole, EID_ICE), 32u);

    // Each change of a field the game can make from outside the piece shows
    // in the copy against the reference, and restores.
    struct Change
    {
        const char* what;
        int x, y; // the piece, in the upper layer or else the ground layer
        std::function<void(C_Entity&)> make, undo;
    };
    const std::vector<Change> changes = {
        {"a wall's previous cell", 0, 1, [](C_Entity& e) { e.setPrevPos(C_Coord(1, 1)); },
         [](C_Entity& e) { e.setPrevPos(e.getPos()); }},
        {"a wall's group", 5, 1, [](C_Entity& e) { e.setBuddy(3); }, [](C_Entity& e) { e.setBuddy(-1); }},
        {"a wall lowered", 2, 0, [](C_Entity& e) { e.toggle(nullptr); }, [](C_Entity& e) { e.toggle(nullptr); }},
        {"ice's previous cell", 3, 1, [](C_Entity& e) { e.setPrevPos(C_Coord(2, 1)); },
         [](C_Entity& e) { e.setPrevPos(e.getPos()); }},
        {"ice's group", 3, 1, [](C_Entity& e) { e.setBuddy(2); }, [](C_Entity& e) { e.setBuddy(-1); }},
    };
    play("R");
    C_BoardCopier copier;
    ASSERT_TRUE(copier.keepAsReference(board()));
    const std::string reference(copier.bytes());
    const std::string referenceWhole = copyOf(board());
    for (const Change& c : changes)
    {
        C_Entity* e = board().getEntityPtr(c.x, c.y);
        if (e == nullptr)
            e = board().getEntityPtrG(c.x, c.y);
        ASSERT_NE(e, nullptr) << c.what;
        c.make(*e);
        const std::string changedWhole = copyOf(board());
        ASSERT_NE(changedWhole, referenceWhole) << c.what;
        ASSERT_TRUE(copier.copy(board())) << c.what;
        const std::string changed(copier.bytes());
        EXPECT_NE(changed, reference) << c.what;
        ASSERT_TRUE(copier.restore(reference, board(), true)) << c.what;
        EXPECT_EQ(difference(copyOf(board()), referenceWhole), "") << c.what;
        ASSERT_TRUE(copier.restore(changed, board(), true)) << c.what;
        EXPECT_EQ(difference(copyOf(board()), changedWhole), "") << c.what;
        e = board().getEntityPtr(c.x, c.y);
        if (e == nullptr)
            e = board().getEntityPtrG(c.x, c.y);
        c.undo(*e);
        EXPECT_EQ(difference(copyOf(board()), referenceWhole), "") << c.what;
    }
}
