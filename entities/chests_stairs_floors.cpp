// Chests, stairs, goals, pickaxes, fire, holes and ice. Their rules live
// mostly in the pieces that meet them (player, blocks, balls).
#include "entities/chests_stairs_floors.h"
#include "framework/archive.h"
#include "framework/board.h"
#include "game/game.h"

// ---------------------------------------------------------------- chest

C_Chest::C_Chest(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), open(ch != 'C')
{
}

C_Chest::C_Chest()
    : C_Entity(0, 0, nullptr), open(true)
{
}

C_DrawList C_Chest::getDrawList(C_Rect src, C_Rect dst)
{
    // Column 0 open, 1 closed on a goal, 2 closed elsewhere.
    if (!open)
        src.x = src.w * (board->getEntityTypeG(pos) == EID_GOAL ? 1 : 2);
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Chest::serialize(Archive& ar, const unsigned int version)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    // Saves from before closed chests existed hold open ones.
    if (version >= 10)
        ar & open;
}

// ---------------------------------------------------------------- stairs

C_Stairs::C_Stairs(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), secret(ch == '"')
{
}

C_Stairs::C_Stairs()
    : C_Entity(0, 0, nullptr), secret(false)
{
}

bool C_Stairs::onGround()
{
    // Asked when the piece is placed: the secret way out exists only in level 14
    // (and is shown on the level-select previews).
    return secret && (g_Game.currentLevel == 14 || g_Game.getState() == STATE_LEVEL_SELECT);
}

C_DrawList C_Stairs::getDrawList(C_Rect src, C_Rect dst)
{
    // Once the level is complete every stairs piece shows the owl gone down.
    if (g_Game.getState() == STATE_LEVEL_COMPLETE)
    {
        src.x = 3 * src.w;
        return C_DrawList(src, dst, "animations/owlstairs.png");
    }
    return C_DrawList(src, dst, getImage());
}

template <class Archive> void C_Stairs::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & secret;
}

// ---------------------------------------------------------------- goal

C_Goal::C_Goal(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Goal::C_Goal()
    : C_Entity(0, 0, nullptr)
{
}

bool C_Goal::onGround()
{
    return true;
}

void C_Goal::updateGoals(C_Board* board)
{
    const std::vector<C_Entity*>& goals = board->getEntities(EID_GOAL);
    if (goals.empty())
        return;
    for (C_Entity* goal : goals)
        if (board->getEntityType(goal->getPos()) != EID_CHEST)
            return;
    g_Game.playSound("pushbutton0.wav");
    // Removing a goal changes the goal list only; the chest list is walked.
    const std::vector<C_Entity*> chests = board->getEntities(EID_CHEST);
    for (C_Entity* e : chests)
    {
        C_Chest* chest = static_cast<C_Chest*>(e);
        if (chest->isOpen())
            continue;
        chest->unlock();
        C_Entity* under = board->getEntityPtrG(chest->getPos());
        if (under != nullptr && under->getId() == EID_GOAL)
            board->deleteEntity(under, true);
    }
}

template <class Archive> void C_Goal::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// ---------------------------------------------------------------- pickaxe

C_Pickaxe::C_Pickaxe(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Pickaxe::C_Pickaxe()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Pickaxe::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// ---------------------------------------------------------------- fire

C_Animation C_Fire::animation(2);

C_Fire::C_Fire(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Fire::C_Fire()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Fire::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// ---------------------------------------------------------------- hole

C_Hole::C_Hole(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Hole::C_Hole()
    : C_Entity(0, 0, nullptr)
{
}

template <class Archive> void C_Hole::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

// ---------------------------------------------------------------- ice

C_Animation C_Ice::animation(2);

C_Ice::C_Ice(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board)
{
    (void)ch;
}

C_Ice::C_Ice()
    : C_Entity(0, 0, nullptr)
{
}

bool C_Ice::onGround()
{
    return true;
}

C_DrawList C_Ice::getDrawList(C_Rect src, C_Rect dst)
{
    C_Rect frame = src;
    frame.x = src.w * animation.getSteps();
    animation.increment();
    C_DrawList list(frame, dst, getImage());
    // An edge on every side without ice; beyond the board counts as without.
    for (int i = 0; i < 4; ++i)
        if (board->getEntityTypeG(pos + DIRS[i]) != EID_ICE)
            list.append(C_Rect(i * src.w, src.h, src.w, src.h), dst, getImage());
    return list;
}

template <class Archive> void C_Ice::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_Chest)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Stairs)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Goal)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Pickaxe)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Fire)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Hole)
BOOST_CLASS_EXPORT_IMPLEMENT(C_Ice)
