// Static blocks (walls in six kinds) and push blocks (plain and icy).
#include "entities/blocks.h"
#include "entities/laserbeam.h"
#include "entities/sea_whirlpools.h"
#include "entities/slantedwall.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "entities/rules.h"
#include "game/game.h"
#include <cstdlib>

// ---------------------------------------------------------------- static block

C_StaticBlock::C_StaticBlock(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(1), groundBlock(false), pushable(false), obsidian(false), rock(false),
      invisible(false), imageType(0)
{
    imageType = std::rand() % 4;
    switch (ch)
    {
    case 'X': pushable = true; break;
    case 'O': obsidian = true; break;
    case 'R': rock = true; break;
    case '8': groundBlock = true; break;
    case '.': invisible = true; break;
    default: break;
    }
}

// A block read from a saved game alternates its "cave" obsidian look; one read
// from a level file keeps frame 0.
C_StaticBlock::C_StaticBlock()
    : C_Entity(0, 0, nullptr), animation(2), groundBlock(false), pushable(false), obsidian(false), rock(false),
      invisible(false), imageType(0)
{
}

bool C_StaticBlock::onGround()
{
    return groundBlock;
}

bool C_StaticBlock::canMove(int dx, int dy)
{
    (void)dx;
    (void)dy;
    return !rock;
}

void C_StaticBlock::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("push.wav");
    C_Entity::postMove(pushed, flags);
}

void C_StaticBlock::toggle(C_Entity* activator)
{
    (void)activator;
    if (pushable || obsidian || rock || invisible)
        return;
    if (!groundBlock)
    {
        // Lowered only from its own cell (not as a cart's load, not once broken)
        // and only onto bare floor: a ground cell holds one piece.
        if (board->getEntityPtr(pos) != this || board->getEntityPtrG(pos) != nullptr)
            return;
        groundBlock = true;
        board->setEntityPtr(nullptr, pos);
        board->setEntityPtrG(this, pos);
        return;
    }
    if (board->getEntityPtrG(pos) != this)
        return;
    C_Entity* above = board->getEntityPtr(pos);
    if (above != nullptr && above->getId() == EID_LASERBEAM)
    {
        if (!C_LaserBeam::tryToRemove(board, static_cast<C_LaserBeam*>(above), nullptr))
            return;
        if (pieceGameOver())
            return;
        above = board->getEntityPtr(pos);
    }
    // A piece standing on the lowered block keeps it down.
    if (above != nullptr)
        return;
    groundBlock = false;
    board->setEntityPtrG(nullptr, pos);
    board->setEntityPtr(this, pos);
}

C_DrawList C_StaticBlock::getDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list;
    if (invisible)
        return list;
    const bool halloween = tilesetHas("halloween");
    C_Entity* ground = board->getEntityPtrG(pos);
    const bool onSea = ground != nullptr && ground->getId() == EID_SEA;
    if (pushable)
        src.x = src.w;
    else if (obsidian)
    {
        src.x = 2 * src.w;
        if (halloween)
            src.y = imageType * src.h;
        else if (tilesetHas("cave"))
        {
            src.y = src.h * animation.getSteps();
            animation.increment();
        }
    }
    else if (rock && onSea)
    {
        // The rock bobs with the water's frame.
        C_Animation* wave = ground->getAnimation();
        src.x = (wave != nullptr && wave->getSteps() == 1 ? 4 : 3) * src.w;
    }
    list.append(src, dst, getImage());

    if (halloween && isNormal())
    {
        for (int i = 0; i < 2; ++i)
        {
            const C_Coord n = pos + C_Coord(i == 0 ? -1 : 1, 0);
            C_Entity* e = board->getEntityPtr(n);
            // The board's edge joins like a block.
            if (!C_Board::inGrid(n)
                || (e != nullptr && e->getId() == EID_STATICBLOCK && static_cast<C_StaticBlock*>(e)->isNormal()))
                list.append(C_Rect(i * src.w, src.h, src.w, src.h), dst, getImage());
        }
    }
    if (onSea)
    {
        C_Sea* sea = static_cast<C_Sea*>(ground);
        for (int j = 0; j < 4; ++j)
            if (!sea->getFlowType(j))
                list.append(C_Rect(j * src.w, src.h, src.w, src.h), dst, "tiles/sea.png");
    }
    return list;
}

template <class Archive> void C_StaticBlock::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
    archiveFields(ar, groundBlock, pushable, obsidian, rock, invisible, imageType);
}

// ---------------------------------------------------------------- push block

C_PushBlock::C_PushBlock(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), icy(ch == 'I'), slideDir(C_Coord(0, 0))
{
}

C_PushBlock::C_PushBlock()
    : C_Entity(0, 0, nullptr), icy(false), slideDir(C_Coord(0, 0))
{
}

int C_PushBlock::checkGround(int& dx, int& dy, int& flags, bool pushed)
{
    (void)flags;
    C_Entity* g = board->getEntityPtrG(pos + C_Coord(dx, dy));
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_SLANTEDWALL:
    {
        // A turned step is diagonal; a wall met by a diagonal step stops the
        // block rather than let it onto the wall's cell.
        if (!icy || (dx != 0 && dy != 0))
            return 0;
        const int s = static_cast<C_SlantedWall*>(g)->getXDir();
        const int odx = dx, ody = dy;
        slideDir = odx != 0 ? C_Coord(0, odx * s) : C_Coord(ody * s, 0);
        if (s == 1)
        {
            if (odx == 1 || ody == 1) { dx = 1; dy = 1; }
            else { dx = -1; dy = -1; }
        }
        else
        {
            if (odx == 1 || ody == -1) { dx = 1; dy = -1; }
            else { dx = -1; dy = 1; }
        }
        return 1;
    }
    case EID_ICE:
        // A push block does not slide by the floor's rule.
        return (movedThisTurn && pushed && !icy) ? 0 : 1;
    case EID_WHIRLPOOL:
        return 0;
    case EID_FASTFORWARD:
        return stepAgainst(g, dx, dy) ? 0 : -2;
    default:
        return -2;
    }
}

int C_PushBlock::checkBoard(int& dx, int& dy, int& flags, bool pushed)
{
    (void)pushed;
    const C_Coord t = pos + C_Coord(dx, dy);
    if (C_Entity* o = board->getEntityPtr(t))
    {
        switch (o->getId())
        {
        case EID_FIRE:
            if (icy)
            {
                board->deleteEntity(this, false);
                g_Game.animateTile(o, "animations/icypbdissolving.png", 5, 60, false);
            }
            return 0;
        case EID_HOLE:
            if (icy)
            {
                board->deleteEntity(this, false);
                g_Game.animateTile(o, "animations/icypbhole.png", 6, 75, false);
                board->deleteEntity(o, false);
                // The hole freezes over, unless a ground piece already lies
                // there: that piece would be overwritten and yet stay listed.
                if (board->getEntityPtrG(t) == nullptr)
                    board->addEntity(t.x, t.y, 'i');
            }
            return 0;
        default:
            return -2;
        }
    }
    if (!icy || (flags & MOVE_ICY_BLOCK))
        return 1;
    return slide(dx, dy, flags);
}

// The whole slide of an icy block runs here, cell by cell. It normally ends
// with the block gone from the cell it was pushed into, so the push that
// started it is refused and whoever pushed it stays where it was.
int C_PushBlock::slide(int dx, int dy, int flags)
{
    // The caller's flags are left alone: a changed argument would make the
    // protocol run the push again.
    const int slideFlags = flags | MOVE_ICY_BLOCK;
    slideDir = C_Coord(dx, dy);
    C_Coord last = pos;
    bool first = true;
    for (;;)
    {
        const bool moved = push(slideDir.x, slideDir.y, slideFlags);
        if (pieceGameOver())
            return 0;
        if (!moved || pos == last)
            break;
        last = pos;
        g_Game.delay(15);
        board->touchAdjacent(pos);
        if (first)
            g_Game.playSound("ice.wav");
        first = false;
    }
    slideDir = C_Coord(0, 0);
    return pos == last ? 0 : 1;
}

void C_PushBlock::postMove(bool pushed, int flags)
{
    if (pushed && !icy)
        g_Game.playSound("push.wav");
    C_Entity::postMove(pushed, flags);
}

C_DrawList C_PushBlock::getDrawList(C_Rect src, C_Rect dst)
{
    if (icy)
        src.x = src.w;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_PushBlock::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    if (version >= 8)
        ar & icy;
    if constexpr (C_CopiesEverything<Archive>::value)
        ar & slideDir;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_StaticBlock)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PushBlock)
