#include "entities/levers_plates_buttons.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace
{

// The pieces of a connection group, in the order the level made them. Taken once
// before anything is toggled: a toggle may add pieces (beam cells) to the board's
// list or take pieces off it, and must not disturb the walk.
std::vector<C_Entity*> groupMembers(C_Board* board, int buddy, int switchId)
{
    std::vector<C_Entity*> members;
    if (board == nullptr || buddy < 0)
        return members;
    for (C_Entity* e : board->getEntities())
        if (e != nullptr && e->getId() != switchId && e->getBuddy() == buddy)
            members.push_back(e);
    return members;
}

int chebyshev(C_Coord a, C_Coord b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The members that share the flash time, and how many of them lie more than
// four cells from the switch. Members of the two uncounted classes are left out.
struct MemberCount
{
    int members = 0;
    int far = 0;
};

MemberCount countMembers(const std::vector<C_Entity*>& members, C_Coord from, int uncountedA, int uncountedB)
{
    MemberCount count;
    for (C_Entity* e : members)
    {
        const int id = e->getId();
        if (id == uncountedA || id == uncountedB)
            continue;
        ++count.members;
        if (chebyshev(e->getPos(), from) > 4)
            ++count.far;
    }
    return count;
}

// Brief flash on a member so the player sees what the switch drives.
void flashMember(C_Entity* member, int memberCount)
{
    g_Game.animateTile(member, "animations/select.png", 2, 150 / memberCount, false);
}

// When part of the group lies out of sight, point at each member in turn.
void showMember(C_Board* board, C_Coord cell)
{
    board->setHighlight(cell);
    g_Game.redraw(nullptr);
    g_Game.delay(300);
    board->removeHighlight(cell);
    g_Game.redraw(nullptr);
}

bool gameOver()
{
    return g_Game.getState() == STATE_GAME_OVER;
}

} // namespace

// ---------------------------------------------------------------- lever

C_Lever::C_Lever(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board), state(std::rand() % 2 == 1)
{
}

C_Lever::C_Lever()
    : C_Entity(0, 0, nullptr), state(false)
{
}

void C_Lever::activate(C_Entity* activator)
{
    // Once per turn: a lever hit by the player and by an arrow in the same turn
    // fires only the first time.
    if (movedThisTurn)
        return;
    movedThisTurn = true;
    state = !state;

    const std::vector<C_Entity*> members = groupMembers(board, buddy, EID_LEVER);
    const MemberCount count = countMembers(members, pos, EID_DRAWBRIDGE, EID_DOOR);
    const int activatorId = activator != nullptr ? activator->getId() : EID_NONE;
    const bool showEach = activatorId == EID_PLAYER && count.far > 0;

    C_Board* const b = board;
    int toggled = 0;
    for (C_Entity* e : members)
    {
        if (!b->isListed(e)) // taken off the board by an earlier member
            continue;
        const int id = e->getId();
        if (id != EID_DRAWBRIDGE && id != EID_DOOR && id != EID_LASER)
            flashMember(e, count.members);
        e->toggle(activator);
        // A death reloads the level: this lever and the members are gone.
        if (gameOver())
            return;
        if (showEach)
            showMember(b, e->getPos());
        ++toggled;
    }
    if (toggled > 0 && activatorId == EID_PLAYER)
        g_Game.playSound("lever.wav");
}

C_DrawList C_Lever::getDrawList(C_Rect src, C_Rect dst)
{
    if (state)
        src.x = src.w;
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Lever::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & state;
}

// ---------------------------------------------------------------- pressure plate

C_PressurePlate::C_PressurePlate(int x, int y, char /*ch*/, C_Board* board)
    : C_Entity(x, y, board), pendingActivator(nullptr), occupant(nullptr), wireMask(0)
{
}

C_PressurePlate::C_PressurePlate()
    : C_Entity(0, 0, nullptr), pendingActivator(nullptr), occupant(nullptr), wireMask(0)
{
}

bool C_PressurePlate::onGround()
{
    return true;
}

bool C_PressurePlate::canActivate(unsigned id)
{
    return id != EID_ARROW && id != EID_FIREBALL && id != EID_BALLOON && id != EID_LASERBEAM;
}

C_Entity* C_PressurePlate::pressingPiece()
{
    C_Entity* top = board != nullptr ? board->getEntityPtr(pos) : nullptr;
    return (top != nullptr && canActivate(top->getId())) ? top : nullptr;
}

void C_PressurePlate::detect(C_Entity* e)
{
    if (gameOver())
        return;
    if (occupant == nullptr && e != nullptr && canActivate(e->getId()))
        pendingActivator = e;
    occupant = pressingPiece();
}

void C_PressurePlate::init()
{
    occupant = pressingPiece();

    // Wires run from the plate toward every member of its group; a member up and
    // to the right lights both of those wires.
    static const int wireBit[4] = {2, 4, 1, 8}; // up, right, down, left
    wireMask = 0;
    for (C_Entity* e : groupMembers(board, buddy, EID_PRESSUREPLATE))
    {
        const C_Coord d(sgn(e->getPosX() - pos.x), sgn(e->getPosY() - pos.y));
        for (int i = 0; i < 4; ++i)
            if ((DIRS[i].x != 0 && DIRS[i].x == d.x) || (DIRS[i].y != 0 && DIRS[i].y == d.y))
                wireMask |= wireBit[i];
    }
}

void C_PressurePlate::update()
{
    if (pendingActivator != nullptr)
    {
        // Forget the press before firing: the group may end the game, and then
        // this plate no longer exists.
        C_Entity* const activator = pendingActivator;
        pendingActivator = nullptr;
        activate(activator);
        if (gameOver())
            return;
    }
    C_Entity* const top = pressingPiece();
    if (top == nullptr && occupant != nullptr)
    {
        // The plate has been left: the release fires the group again. occupant
        // is brought up to date at the end of the turn.
        activate(occupant);
        return;
    }
    if (top != nullptr && occupant == nullptr)
        activate(top); // came to rest on the plate without stepping onto it
}

void C_PressurePlate::endTurn()
{
    C_Entity::endTurn();
    occupant = pressingPiece();
}

void C_PressurePlate::activate(C_Entity* activator)
{
    if (activator == nullptr)
    {
        std::cerr << "switches: C_PressurePlate::activate: check failed: activator != NULL" << std::endl;
        return;
    }
    const int activatorId = activator->getId();

    // A spider scuttles over too lightly to light the wires.
    if (activatorId != EID_SPIDER)
    {
        static const int wireBit[4] = {2, 4, 1, 8};
        static const C_Rect wireDst[4] = {C_Rect(0, -8, 32, 8), C_Rect(32, 0, 8, 32), C_Rect(0, 32, 32, 8),
                                          C_Rect(-8, 0, 8, 32)};
        static const C_Rect wireSrc[4] = {C_Rect(8, 0, 32, 8), C_Rect(40, 8, 8, 32), C_Rect(8, 40, 32, 8),
                                          C_Rect(0, 8, 8, 32)};
        g_Game.startAnimationQueue();
        for (int i = 0; i < 4; ++i)
            if (wireMask & wireBit[i])
                g_Game.queueAnimation(this, "animations/plate.png", 4, 40, wireDst[i], wireSrc[i], C_Coord(48, 0),
                                      false);
        g_Game.flushAnimationQueue();
    }

    const std::vector<C_Entity*> members = groupMembers(board, buddy, EID_PRESSUREPLATE);
    const MemberCount count = countMembers(members, pos, EID_DRAWBRIDGE, EID_LEVER);

    C_Board* const b = board;
    int toggled = 0;
    for (C_Entity* e : members)
    {
        if (!b->isListed(e))
            continue;
        const int id = e->getId();
        if (id != EID_DRAWBRIDGE && id != EID_DOOR && id != EID_LEVER)
            flashMember(e, count.members);
        e->toggle(nullptr); // a plate passes no activator
        // Test for a death before anything else: the reload has destroyed the
        // member and this plate.
        if (gameOver())
            return;
        if (id != EID_LEVER && activatorId == EID_PLAYER && count.far > 0)
            showMember(b, e->getPos());
        ++toggled;
    }
    if (toggled > 0)
        g_Game.playSound("plate.wav");
}

template <class Archive> void C_PressurePlate::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & occupant;
    ar & wireMask;
    if constexpr (C_CopiesEverything<Archive>::value)
        ar & pendingActivator;
}

// ---------------------------------------------------------------- push button

C_PushButton::C_PushButton(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), weightNeeded(1), currentWeight(0), pressed(false)
{
    weightNeeded = (ch >= '1' && ch <= '4') ? ch - '0' : 1;
}

C_PushButton::C_PushButton()
    : C_Entity(0, 0, nullptr), weightNeeded(1), currentWeight(0), pressed(false)
{
}

void C_PushButton::init()
{
    update(); // balls already in place at the start turn it into a chest at once
}

void C_PushButton::update()
{
    if (board == nullptr || pressed)
        return;
    // Balls stacked on the button against gravity, up to the number it needs.
    const C_Coord g = board->getGravity();
    int count = 0;
    while (count < weightNeeded && board->getEntityType(pos - g * (count + 1)) == EID_BLACKBALL)
        ++count;

    const bool changed = count != currentWeight;
    if (changed)
        g_Game.playSound("pushbutton" + toString(weightNeeded - count) + ".wav");
    currentWeight = count;

    if (count >= weightNeeded)
    {
        pressed = true;
        // The button leaves the board for good (it stays alive: this hook is
        // still running) and an open chest takes its cell.
        C_Board* const b = board;
        const C_Coord cell = pos;
        b->deleteEntity(this, false);
        b->addEntity(cell.x, cell.y, 'c');
    }
    if (changed)
        g_Game.redraw(nullptr);
}

C_DrawList C_PushButton::getDrawList(C_Rect src, C_Rect dst)
{
    // Face: column 0 shows four balls still missing, column 3 one.
    C_Rect face = src;
    face.x = (4 - (weightNeeded - currentWeight)) * src.w;
    C_DrawList list(face, dst, getImage());

    // The arrow of the gravity the button is weighed along.
    int column = 0;
    const C_Coord g = board != nullptr ? board->getGravity() : C_Coord(0, 1);
    if (g == C_Coord(1, 0))
        column = 0;
    else if (g == C_Coord(-1, 0))
        column = 1;
    else if (g == C_Coord(0, 1))
        column = 2;
    else if (g == C_Coord(0, -1))
        column = 3;
    C_Rect arrow = src;
    arrow.x = column * src.w;
    arrow.y = src.h;
    list.append(arrow, dst, getImage());
    return list;
}

template <class Archive> void C_PushButton::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & weightNeeded;
    ar & currentWeight;
    ar & pressed;
    // A damaged save must not leave a button that needs no ball, or more balls
    // than its picture can show.
    if (weightNeeded < 1 || weightNeeded > 4)
        weightNeeded = std::min(std::max(weightNeeded, 1), 4);
    if (currentWeight < 0 || currentWeight > weightNeeded)
        currentWeight = 0;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Lever)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PressurePlate)
BOOST_CLASS_EXPORT_IMPLEMENT(C_PushButton)
