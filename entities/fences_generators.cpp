#include "entities/fences_generators.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

namespace
{
// The order in which fences look at their neighbours.
const C_Coord RIGHT(1, 0), BELOW(0, 1), LEFT(-1, 0), ABOVE(0, -1);
const C_Coord FLOOD_ORDER[4] = {RIGHT, BELOW, LEFT, ABOVE};
} // namespace

// ---------------------------------------------------------------- fence

C_Animation C_Fence::animation(2);

C_Fence::C_Fence(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board), electric(false)
{
}

C_Fence::C_Fence()
    : C_Entity(0, 0, nullptr), electric(false)
{
}

bool C_Fence::canMove(int /*dx*/, int /*dy*/)
{
    return !electric;
}

void C_Fence::toggle(C_Entity* /*activator*/)
{
    electric = !electric;
    movedThisTurn = true;
}

void C_Fence::turn(bool on, bool propagate)
{
    electric = on;
    if (propagate)
        turn(pos.x, pos.y, on);
}

void C_Fence::turn(int x, int y, bool on)
{
    for (const C_Coord& d : FLOOD_ORDER)
    {
        C_Entity* n = board->getEntityPtr(x + d.x, y + d.y);
        if (n == nullptr)
            continue;
        if (n->getId() == EID_FENCE)
        {
            C_Fence* fence = static_cast<C_Fence*>(n);
            // A fence already in the wanted state is not entered again, which
            // ends the flood.
            if (fence->electric != on)
                fence->turn(on, true);
        }
        else if (n->getId() == EID_GENERATOR && on)
        {
            // A live network wakes an idle one-sided generator; switching a
            // network off never touches generators.
            C_Generator* gen = static_cast<C_Generator*>(n);
            if (!gen->isTwoSided() && gen->getSides() == 3)
                gen->toggle(nullptr);
        }
    }
}

void C_Fence::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("push.wav");

    // Pushed against a live fence: join its network and pass the power on.
    for (const C_Coord& d : {RIGHT, LEFT, BELOW, ABOVE})
    {
        C_Entity* n = board->getEntityPtr(pos + d);
        if (n != nullptr && n->getId() == EID_FENCE && static_cast<C_Fence*>(n)->electric)
        {
            turn(true, true);
            break;
        }
    }

    // Pushed against a generator. A generator that powers this side makes the
    // fence live. (It never turns it dead: flipping here could leave a fence
    // dead beside a powered generator, or flip it twice between two of them.)
    for (const C_Coord& d : FLOOD_ORDER)
    {
        C_Entity* n = board->getEntityPtr(pos + d);
        if (n == nullptr || n->getId() != EID_GENERATOR)
            continue;
        C_Generator* gen = static_cast<C_Generator*>(n);
        if (!gen->isTwoSided())
        {
            if (gen->getSides() == 3)
                gen->toggle(nullptr); // wakes up and powers all its sides
            else
            {
                electric = true;
                movedThisTurn = true;
            }
            break;
        }
        // d points from the fence to the generator: a generator left of or
        // below the fence powers it with its right and upper sides (0), one
        // right of or above it with its left and lower sides (1).
        const bool powersFence = (gen->getSides() == 0 && (d == LEFT || d == BELOW)) ||
                                 (gen->getSides() == 1 && (d == RIGHT || d == ABOVE));
        if (powersFence)
        {
            electric = true;
            movedThisTurn = true;
        }
    }

    C_Entity::postMove(pushed, flags);
}

void C_Fence::update()
{
    if (!electric)
        return;
    for (const C_Coord& d : {RIGHT, LEFT, BELOW, ABOVE})
        if (board->getEntityType(pos + d) == EID_PLAYER)
        {
            // The level is reloaded before this returns: touch nothing after it.
            g_Game.playerDied("electricdeath.png", 4, 100);
            return;
        }
    for (const C_Coord& d : FLOOD_ORDER)
    {
        C_Entity* n = board->getEntityPtr(pos + d);
        if (n == nullptr || n->getId() != EID_SPIDER)
            continue;
        g_Game.playSound("spiderelectrocution.wav");
        g_Game.animateTile(n, "animations/spiderelectrocution.png", 6, 120, false);
        board->deleteEntity(n, false);
    }
}

C_DrawList C_Fence::getDrawList(C_Rect src, C_Rect dst)
{
    if (!electric)
    {
        src.x = 2 * src.w;
        return C_DrawList(src, dst, getImage());
    }
    src.x = animation.getSteps() * src.w;
    animation.increment();
    // Drawn twice, so the sparks read brighter.
    C_DrawList list(src, dst, getImage());
    list.append(src, dst, getImage());
    return list;
}

template <class Archive> void C_Fence::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & electric;
}

// ---------------------------------------------------------------- generator

C_Generator::C_Generator(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), animation(4), twoSided(false), sides(2)
{
    switch (ch)
    {
    case '6': sides = 3; break;
    case 'V': twoSided = true; sides = 0; break;
    case '5': twoSided = true; sides = 1; break;
    default: sides = 2; break;
    }
    if (twoSided)
        animation = C_Animation(2);
}

// The archive overwrites the counter with the saved one.
C_Generator::C_Generator()
    : C_Entity(0, 0, nullptr), animation(2), twoSided(false), sides(2)
{
}

std::string C_Generator::getImage()
{
    return twoSided ? "tiles/generator2.png" : "tiles/generator.png";
}

bool C_Generator::hasFencesNearby()
{
    if (board == nullptr)
        return false;
    for (const C_Coord& d : {RIGHT, LEFT, BELOW, ABOVE})
        if (board->getEntityType(pos + d) == EID_FENCE)
            return true;
    return false;
}

bool C_Generator::canMove(int dx, int dy)
{
    // Wired in: it cannot be dragged away from its fences.
    if (hasFencesNearby())
        return false;
    return C_Entity::canMove(dx, dy);
}

void C_Generator::powerSide(C_Coord cell, bool on)
{
    C_Entity* n = board->getEntityPtr(cell);
    if (n != nullptr && n->getId() == EID_FENCE)
        static_cast<C_Fence*>(n)->turn(on, true);
}

void C_Generator::init()
{
    if (sides == 0 || sides == 2)
    {
        powerSide(pos + RIGHT, true);
        powerSide(pos + ABOVE, true);
    }
    if (sides == 1 || sides == 2)
    {
        powerSide(pos + LEFT, true);
        powerSide(pos + BELOW, true);
    }
}

void C_Generator::toggle(C_Entity* /*activator*/)
{
    if (twoSided)
    {
        // The order of the four switches matters when one network touches both
        // pairs: it ends in the state of the pair switched last.
        if (sides != 0)
        {
            powerSide(pos + RIGHT, true);
            powerSide(pos + ABOVE, true);
            powerSide(pos + LEFT, false);
            powerSide(pos + BELOW, false);
            sides = 0;
        }
        else
        {
            powerSide(pos + RIGHT, false);
            powerSide(pos + ABOVE, false);
            powerSide(pos + LEFT, true);
            powerSide(pos + BELOW, true);
            sides = 1;
        }
        return;
    }
    // The new state is set before the flood, so a network that reaches back to
    // this generator does not switch it again.
    sides = (sides == 2) ? 3 : 2;
    const bool on = sides == 2;
    powerSide(pos + RIGHT, on);
    powerSide(pos + ABOVE, on);
    powerSide(pos + LEFT, on);
    powerSide(pos + BELOW, on);
}

void C_Generator::postMove(bool pushed, int flags)
{
    if (pushed)
        g_Game.playSound("push.wav");
    if (!twoSided && hasFencesNearby())
    {
        g_Game.playSound("electricity.wav");
        toggle(nullptr);
    }
    C_Entity::postMove(pushed, flags);
}

C_DrawList C_Generator::getDrawList(C_Rect src, C_Rect dst)
{
    int column;
    int row;
    if (!hasFencesNearby())
    {
        column = twoSided ? 2 : 1;
        row = twoSided ? 0 : 1;
    }
    else if (!twoSided && sides == 3)
    {
        column = 0;
        row = 1;
    }
    else
    {
        column = animation.getSteps();
        animation.increment();
        row = (twoSided && sides == 1) ? 1 : 0;
    }
    src.x = column * src.w;
    src.y = row * src.h;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Generator::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & animation;
    ar & twoSided;
    ar & sides;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Fence)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Generator)
