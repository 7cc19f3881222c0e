// The player: every arrow key is one step through the move protocol, and the
// hooks here decide what meeting each kind of piece does.
//
// A death (g_Game.playerDied) reloads the level before it returns, which
// destroys every piece, this one included: after such a call nothing here may
// touch a member, the board or another piece.
#include "entities/player.h"
#include "entities/blocks.h"
#include "entities/carts_cranes.h"
#include "entities/chests_stairs_floors.h"
#include "entities/doors_drawbridges.h"
#include "entities/fences_generators.h"
#include "entities/gravity_onewaydoors_fallfloors.h"
#include "entities/laserbeam.h"
#include "entities/levers_plates_buttons.h"
#include "entities/rafts_seamonsters.h"
#include "entities/sea_whirlpools.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "entities/rules.h"
#include "game/game.h"

namespace
{
// Upper-layer pieces that the roaming player of the main menu may walk beside.
bool harmlessNeighbour(int id)
{
    switch (id)
    {
    case EID_NONE: case EID_PLAYER: case EID_CHEST: case EID_STAIRS: case EID_GRAVITYSHIFT:
    case EID_PICKAXE: case EID_FIRE: case EID_PUSHBLOCK: case EID_PUSHBUTTON: case EID_GENERATOR:
    case EID_HOLE: case EID_RAFT: case EID_DRAWBRIDGE: case EID_LEVER: case EID_LASER:
    case EID_LASERBEAM:
        return true;
    default:
        return false;
    }
}
}

C_Player::C_Player(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), collectedChests(0), itemId(0), sleeping(false)
{
    (void)ch;
}

C_Player::C_Player()
    : C_Entity(0, 0, nullptr), collectedChests(0), itemId(0), sleeping(false)
{
}

bool C_Player::move(int dx, int dy, int flags, bool pushed)
{
    // Noted before the step: with the pickaxe a block ahead is broken, not bumped.
    const bool blockAhead = board->getEntityType(pos.x + dx, pos.y + dy) == EID_STATICBLOCK;
    const bool armed = itemId == EID_PICKAXE;
    const bool moved = C_Entity::move(dx, dy, flags | MOVE_MAY_PUSH, pushed);
    // Only locals and the controller from here: a death has reloaded the level.
    if (!moved && !(armed && blockAhead) && g_Game.getState() == STATE_PLAYING)
        g_Game.playSound("bump.wav");
    return moved;
}

bool C_Player::ridesRaft()
{
    C_Entity* own = board->getEntityPtrG(pos);
    return own != nullptr && own->getId() == EID_SEA && static_cast<C_Sea*>(own)->getRaft() != nullptr;
}

int C_Player::checkGround(int& dx, int& dy, int& flags, bool pushed)
{
    (void)flags;
    (void)pushed;
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* g = board->getEntityPtrG(t);
    if (g == nullptr)
        return -2;
    switch (g->getId())
    {
    case EID_STAIRS:
        // The secret stairs of level 14, the only stairs that lie in the ground layer.
        if (board->getEntities(EID_STAIRS).size() > 1 && g_Game.currentLevel == 14
            && board->getTotalChests() == collectedChests && g_Game.getState() != STATE_LEVEL_COMPLETE)
        {
            g_Game.setState(STATE_LEVEL_COMPLETE);
            board->setEntityPtr(nullptr, pos);
            g_Game.playSound("leveldone.wav");
            g_Game.completeLevel(board->getLevelName());
            g_Game.animateTile(g, "animations/owlstairs.png", 4, 400, false);
            g_Game.setSecretLevel(true);
        }
        return 0;

    case EID_FALLFLOOR:
        if (!static_cast<C_FallFloor*>(g)->isDestroyed())
            return -2;
        if (!finalMove(dx, dy, true))
            return 1;
        if (!pieceGameOver())
            g_Game.playerDied("fallfloordeath.png", 5, 70);
        return 0;

    case EID_SEA:
        return enterSea(g, dx, dy);

    case EID_WHIRLPOOL:
        if (board->getEntityPtr(t) != nullptr)
            return 1;
        finalMove(dx, dy, true);
        if (!pieceGameOver())
            g_Game.playerDied("whirlpooldeath.png", 5, 120);
        return 0;

    default:
        return -2;
    }
}

int C_Player::enterSea(C_Entity* ground, int dx, int dy)
{
    C_Sea* sea = static_cast<C_Sea*>(ground);
    const C_Coord t = pos + C_Coord(dx, dy);
    if (sea->getRaft() != nullptr || ridesRaft())
        return -2;
    if (C_Entity* o = board->getEntityPtr(t))
    {
        if (o->getId() == EID_RAFT)
            return -2;
        // Whatever floats there is pushed away before the player goes in.
        const bool pushedAway = o->push(dx, dy, 0);
        if (pieceGameOver())
            return 0;
        if (!pushedAway || board->getEntityPtr(t) != nullptr)
            return -2;
    }
    C_Drawbridge* bridge = sea->getDrawbridge();
    if (bridge != nullptr)
        return bridge->isDown() ? -2 : 0;
    finalMove(dx, dy, true);
    if (!pieceGameOver())
        g_Game.playerDied("seadeath.png", 5, 110);
    return 0;
}

int C_Player::checkBoard(int& dx, int& dy, int& flags, bool pushed)
{
    (void)flags;
    (void)pushed;
    const C_Coord t = pos + C_Coord(dx, dy);
    C_Entity* o = board->getEntityPtr(t);
    if (o == nullptr)
        return -2;
    switch (o->getId())
    {
    case EID_STATICBLOCK:
        return meetStaticBlock(o, t);

    case EID_CHEST:
    {
        if (!static_cast<C_Chest*>(o)->isOpen())
            return -2;
        ++collectedChests;
        if (board->getTotalChests() == collectedChests && g_Game.getState() != STATE_LEVEL_COMPLETE)
            g_Game.playSound("allchests.wav");
        else
            g_Game.playSound("chest.wav");
        g_Game.refreshWindowCaption();
        // The chest stays listed: the stairs count the listed chests.
        board->setEntityPtr(nullptr, t);
        return 1;
    }

    case EID_STAIRS:
        return leaveByStairs(o, t);

    case EID_GRAVITYSHIFT:
        // The shift stays where it is, so the final step fails and the player stays.
        o->toggle(nullptr);
        g_Game.playSound("gravityshift.wav");
        return 1;

    case EID_PICKAXE:
        if (itemId != 0)
            return 0;
        itemId = EID_PICKAXE;
        g_Game.showMessage("pickaxe", 28);
        board->deleteEntity(o, false);
        return 1;

    case EID_FIRE:
        g_Game.playerDied("firedeath.png", 4, 100);
        return 0;

    case EID_GENERATOR:
        if (!static_cast<C_Generator*>(o)->hasFencesNearby())
            return -2;
        o->toggle(nullptr);
        if (!pieceGameOver())
            g_Game.playSound("electricity.wav");
        return 0;

    case EID_HOLE:
        // Only a player leaving a cart can fall in; on foot a hole is a wall.
        if (board->getEntityType(pos) != EID_CART)
            return -2;
        g_Game.playSound("hole.wav");
        setPos(t);
        g_Game.playerDied("holedeath.png", 4, 100);
        return 0;

    case EID_LEVER:
        static_cast<C_Lever*>(o)->activate(this);
        if (!pieceGameOver())
            g_Game.playSound("lever.wav");
        return 0;

    case EID_LASERBEAM:
        if (C_LaserBeam::tryToRemove(board, static_cast<C_LaserBeam*>(o), nullptr) && !pieceGameOver())
            finalMove(dx, dy, true);
        if (!pieceGameOver())
            g_Game.playerDied("laserdeath.png", 4, 100);
        return 0;

    case EID_CART:
    {
        C_Cart* cart = static_cast<C_Cart*>(o);
        if (cart->hasPackage())
            return cart->dropOff(dx, dy) ? 1 : 0;
        cart->pickUp(this);
        if (pieceGameOver())
            return 0;
        if (cart->hasPackage() && board->getEntityPtr(pos) != this)
        {
            g_Game.showMessage("pressspace", 16);
            prevPos = pos;
            pos = cart->getPos();
            g_Game.redraw(this);
        }
        // The cart still stands at t: the default rule refuses the step.
        return -2;
    }

    default:
        return -2;
    }
}

int C_Player::meetStaticBlock(C_Entity* o, C_Coord t)
{
    C_StaticBlock* block = static_cast<C_StaticBlock*>(o);
    if (block->isPushable())
        return -2;
    const bool armed = itemId == EID_PICKAXE;
    if (armed && !block->isObsidian() && !block->isRock())
    {
        // Blocks on the board's border hold the level together.
        if (t.x >= 1 && t.x <= BOARD_WIDTH - 2 && t.y >= 1 && t.y <= BOARD_HEIGHT - 2)
        {
            g_Game.playSound("pickaxeblock.wav");
            g_Game.animateTile(block, "animations/blockdestroyed.png", 4, 125, false);
            // Taken off the lists as well, so that a switch of the block's group
            // cannot raise or lower it again.
            board->deleteEntity(block, false);
            itemId = 0;
            board->touchAdjacent(t);
        }
        return 0;
    }
    if (armed && block->isObsidian() && board->getEntityTypeG(pos) != EID_ICE)
        g_Game.playSound("pickaxeobsidian.wav");
    return 0;
}

int C_Player::leaveByStairs(C_Entity* stairs, C_Coord t)
{
    if (board->getTotalChests() != collectedChests || g_Game.getState() == STATE_LEVEL_COMPLETE)
        return 0;
    g_Game.setState(STATE_LEVEL_COMPLETE);
    board->setEntityPtr(nullptr, pos);
    g_Game.playSound("leveldone.wav");
    g_Game.completeLevel(board->getLevelName());
    g_Game.animateTile(stairs, "animations/owlstairs.png", 4, 400, false);
    // The player now stands in no layer; the closing iris centres on this cell.
    pos = t;
    if (g_Game.canAccessSecretLevel())
        g_Game.setSecretLevel(false);
    return 0;
}

bool C_Player::canCover(int x, int y)
{
    const int g = board->getEntityTypeG(x, y);
    if (g == EID_SEA || g == EID_ICE)
        return false;
    if (board->getEntityPtr(x, y) != nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        const C_Coord n = C_Coord(x, y) + DIRS[i];
        if (C_Board::inGrid(n) && !harmlessNeighbour(board->getEntityType(n)))
            return false;
    }
    return true;
}

void C_Player::postMove(bool pushed, int flags)
{
    (void)pushed;
    (void)flags;
    // A player carried in a cart is drawn by the cart.
    if (board->getEntityTypeG(prevPos) == EID_CART)
        return;
    g_Game.centreCameraOnPlayer();
    // On ice the slide redraws the board itself.
    if (board->getEntityTypeG(pos) != EID_ICE)
        g_Game.redraw(this);
}

C_DrawList C_Player::getDrawList(C_Rect src, C_Rect dst)
{
    if (sleeping)
    {
        src.x = 3 * src.w;
        return C_DrawList(src, dst, "animations/sleepyowl.png");
    }
    if (itemId == EID_PICKAXE)
        src.x = src.w;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Player::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & collectedChests;
    ar & itemId;
    ar & sleeping;
    // Older saves kept the raft the player stood on; it is rebuilt from the sea now.
    if constexpr (Archive::is_loading::value)
    {
        if (version <= 22)
        {
            C_Raft* raft = nullptr;
            ar & raft;
        }
    }
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Player)
