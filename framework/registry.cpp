/*
 * Turns a level character into a new piece. Static objects at the end of the code each store a
 * factory under their class's character set in one shared map during start-up; create later
 * searches that map for a set holding the character and lets its factory build the piece.
 */
#include "framework/registry.h"
#include "entities/entities.h"

FactorySingleton::Registry& FactorySingleton::get()
{
    // Built on the first call, so a registering object can use it whatever order static objects
    // are constructed in.
    static Registry registry;
    return registry;
}

void C_Entity::register_me(std::string chars, boost::shared_ptr<factory> f)
{
    // The first registration of a character set wins.
    FactorySingleton::get().insert(std::make_pair(chars, f));
}

C_Entity* C_Entity::create(int x, int y, char c, C_Board* board)
{
    // The map is sorted by character set, so if two sets share a character, the one that sorts
    // first wins, whatever the registration order: with "ab" and "bc", 'b' goes to the "ab" class.
    for (const auto& entry : FactorySingleton::get())
        if (entry.first.find(c) != std::string::npos)
            return entry.second->make_me(x, y, c, board);
    // A character in no set gives null, so callers must check.
    return nullptr;
}

// The level alphabet, filled before main runs. The fireball (made by turrets) and
// the drawbridge (made by its sea cell) have no entry.
namespace
{
// These are constructed from top to bottom, so of two classes with an identical set the upper one
// would be kept.
static register_factory<C_Player> reg_Player;
static register_factory<C_BlackBall> reg_BlackBall;
static register_factory<C_StaticBlock> reg_StaticBlock;
static register_factory<C_SlantedWall> reg_SlantedWall;
static register_factory<C_Chest> reg_Chest;
static register_factory<C_Stairs> reg_Stairs;
static register_factory<C_Spider> reg_Spider;
static register_factory<C_SmartMonster> reg_SmartMonster;
static register_factory<C_SpikeMonster> reg_SpikeMonster;
static register_factory<C_Turret> reg_Turret;
static register_factory<C_GravityShift> reg_GravityShift;
static register_factory<C_OneWayDoor> reg_OneWayDoor;
static register_factory<C_Arrow> reg_Arrow;
static register_factory<C_Pickaxe> reg_Pickaxe;
static register_factory<C_Fire> reg_Fire;
static register_factory<C_ArrowPassage> reg_ArrowPassage;
static register_factory<C_PushBlock> reg_PushBlock;
static register_factory<C_PushButton> reg_PushButton;
static register_factory<C_Generator> reg_Generator;
static register_factory<C_Fence> reg_Fence;
static register_factory<C_Ice> reg_Ice;
static register_factory<C_Hole> reg_Hole;
static register_factory<C_FallFloor> reg_FallFloor;
static register_factory<C_Balloon> reg_Balloon;
static register_factory<C_ConveyorBelt> reg_ConveyorBelt;
static register_factory<C_Raft> reg_Raft;
static register_factory<C_Sea> reg_Sea;
static register_factory<C_Whirlpool> reg_Whirlpool;
static register_factory<C_FastForward> reg_FastForward;
static register_factory<C_SeaMonster> reg_SeaMonster;
static register_factory<C_Lever> reg_Lever;
static register_factory<C_Goal> reg_Goal;
static register_factory<C_PressurePlate> reg_PressurePlate;
static register_factory<C_Door> reg_Door;
static register_factory<C_Laser> reg_Laser;
static register_factory<C_LaserBeam> reg_LaserBeam;
static register_factory<C_Cart> reg_Cart;
static register_factory<C_Crane> reg_Crane;
}
