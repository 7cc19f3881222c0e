#include "entities/rafts_seamonsters.h"
#include "entities/rules.h"
#include "entities/sea_whirlpools.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------- raft

C_Raft::C_Raft(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board)
{
}

C_Raft::C_Raft()
    : C_Entity(0, 0, nullptr)
{
}

int C_Raft::checkGround(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    if (g->getId() == EID_SEA)
        // One raft to a cell; otherwise the sea's own rule decides.
        return static_cast<C_Sea*>(g)->getRaft() != nullptr ? 0 : -2;
    if (g->getId() == EID_WHIRLPOOL)
    {
        // Swallowed only once it is really in: a ball plugging the whirlpool
        // keeps the raft out, and the raft stays where it was.
        if (finalMove(dx, dy, true) && !pieceGameOver())
        {
            board->deleteEntity(this, false);
            g_Game.playSound("whirlpool.wav");
            g_Game.animateTile(this, "animations/raftwhirlpool.png", 5, 100, false);
        }
        return 0;
    }
    return -2;
}

int C_Raft::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    // Skipping the default rule leaves the player's cell occupied, so the raw
    // step fails: a raft is not pushed onto the player.
    return board->getEntityType(pos + C_Coord(dx, dy)) == EID_PLAYER ? 1 : -2;
}

void C_Raft::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("push.wav");
    C_Entity::postMove(pushed, flags);
}

bool C_Raft::canPass(int groundId)
{
    return groundId == EID_SEA;
}

bool C_Raft::floats()
{
    return false;
}

template <class Archive> void C_Raft::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// ---------------------------------------------------------------- sea monster

C_SeaMonster::C_SeaMonster(int x, int y, char /*ch*/, C_Board* board)
    : C_DirectionalEntity(x, y, board, C_Coord(-1, 0)), animation(2), lastMove(C_Coord(0, 0))
{
}

C_SeaMonster::C_SeaMonster()
    : C_DirectionalEntity(0, 0, nullptr, C_Coord(0, 0)), animation(2), lastMove(C_Coord(0, 0))
{
}

int C_SeaMonster::checkGround(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    // It never leaves open water, and never swims under a lowered bridge.
    C_Entity* g = board->getEntityPtrG(pos + C_Coord(dx, dy));
    return g != nullptr && g->getId() == EID_SEA && !static_cast<C_Sea*>(g)->isBlocked() ? 1 : 0;
}

int C_SeaMonster::checkBoard(int& dx, int& dy, int& /*flags*/, bool /*pushed*/)
{
    if (board->getEntityType(pos + C_Coord(dx, dy)) != EID_PLAYER)
        return -2;
    // It leaves its cell to take the player; a raft under the player stays
    // where it is (the level restarts at once). The move reports failure: after
    // the death nothing of the old level may be touched.
    board->setEntityPtr(nullptr, pos);
    g_Game.playerDied("seamonsterdeath.png", 11, 120);
    return 0;
}

void C_SeaMonster::update()
{
    if (movedThisTurn)
        return;
    // Straight on, then the sides in their usual order, the way back last.
    const C_Coord back = -lastMove;
    std::vector<C_Coord> candidates(DIRS, DIRS + 4);
    candidates.erase(std::remove(candidates.begin(), candidates.end(), direction), candidates.end());
    candidates.erase(std::remove(candidates.begin(), candidates.end(), back), candidates.end());
    candidates.insert(candidates.begin(), direction);
    candidates.push_back(back);
    for (size_t i = 0; i < 4 && i < candidates.size(); ++i)
    {
        const C_Coord d = candidates[i];
        // A facing of (0, 0) only comes from a damaged save; it is no step.
        if (d == C_Coord(0, 0))
            continue;
        setDirection(d);
        if (C_Entity::move(d, MOVE_SELF_DRIVEN, false))
        {
            lastMove = d;
            return;
        }
        if (pieceGameOver())
            return;
    }
}

bool C_SeaMonster::floats()
{
    return false;
}

C_DrawList C_SeaMonster::getDrawList(C_Rect src, C_Rect dst)
{
    // Columns by facing: left, right, down, up; rows are the frames.
    int column = 3;
    if (direction == C_Coord(-1, 0))
        column = 0;
    else if (direction == C_Coord(1, 0))
        column = 1;
    else if (direction == C_Coord(0, 1))
        column = 2;
    src.x = column * src.w;
    src.y = animation.getSteps() * src.w;
    C_DrawList list(src, dst, getImage());
    animation.increment();
    return list;
}

template <class Archive> void C_SeaMonster::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_DirectionalEntity>(*this);
    // Saves before version 23 did not remember the last step.
    if (version > 22)
        ar & lastMove;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Raft)
BOOST_CLASS_EXPORT_IMPLEMENT(C_SeaMonster)

// Sea cells archive a held raft through a pointer of this class, and saved
// players of older versions hold one too (read in player.cpp).
MIRVOK_INSTANTIATE_SERIALIZE(C_Raft)
MIRVOK_INSTANTIATE_SERIALIZE(C_SeaMonster)
