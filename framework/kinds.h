// The kinds of piece: one line per class, in id order. Everything that differs
// from kind to kind only by name comes from this list:
//  - the class ids (EntityId, framework/entity.h),
//  - the level alphabet (each class with level characters is registered by
//    framework/registry.cpp under its getChars()),
//  - the saved games' export keys (the class name) and class versions
//    (framework/archive.h); these are stored in every saved game, so a line's
//    class name and version never change,
//  - the check of the turn's phase lists (framework/turn.cpp): a kind that acts
//    in the turn is in exactly the phase its line names.
//
// KIND(id, enumerator, class, version, alphabet, turn)
//   alphabet: ALPHABET when level files name the kind by its characters,
//             MADE when only another piece makes it (a turret's fireball, a sea's
//             drawbridge);
//   turn:     ONCE (acts once per turn), REPEATED (acts again and again until
//             the board stands still) or IDLE (no update from the turn).
//
// A file that uses the list defines a macro of those six arguments and hands it
// to MIRVOK_KINDS, which applies it to every line in order:
//     #define DECLARE(id, enumerator, cls, version, alphabet, turn) class cls;
//     MIRVOK_KINDS(DECLARE)
//     #undef DECLARE
#pragma once

// The values of the alphabet and turn columns, named KIND_ + the column's word.
enum KindAlphabet
{
    KIND_ALPHABET,
    KIND_MADE
};
enum KindTurn
{
    KIND_ONCE,
    KIND_REPEATED,
    KIND_IDLE
};

#define MIRVOK_KINDS(KIND) \
    KIND( 1, EID_PLAYER,        C_Player,        23, ALPHABET, IDLE)     \
    KIND( 2, EID_SLANTEDWALL,   C_SlantedWall,    0, ALPHABET, IDLE)     \
    KIND( 3, EID_BLACKBALL,     C_BlackBall,      0, ALPHABET, REPEATED) \
    KIND( 4, EID_STATICBLOCK,   C_StaticBlock,   23, ALPHABET, IDLE)     \
    KIND( 5, EID_CHEST,         C_Chest,         23, ALPHABET, IDLE)     \
    KIND( 6, EID_STAIRS,        C_Stairs,         0, ALPHABET, IDLE)     \
    KIND( 7, EID_SPIDER,        C_Spider,         0, ALPHABET, ONCE)     \
    KIND( 8, EID_GRAVITYSHIFT,  C_GravityShift,  23, ALPHABET, IDLE)     \
    KIND( 9, EID_ONEWAYDOOR,    C_OneWayDoor,     0, ALPHABET, IDLE)     \
    KIND(10, EID_ARROW,         C_Arrow,          0, ALPHABET, REPEATED) \
    KIND(11, EID_PICKAXE,       C_Pickaxe,        0, ALPHABET, IDLE)     \
    KIND(12, EID_FIRE,          C_Fire,           0, ALPHABET, IDLE)     \
    KIND(13, EID_ARROWPASSAGE,  C_ArrowPassage,   0, ALPHABET, IDLE)     \
    KIND(14, EID_SMARTMONSTER,  C_SmartMonster,  23, ALPHABET, REPEATED) \
    KIND(15, EID_PUSHBLOCK,     C_PushBlock,     23, ALPHABET, IDLE)     \
    KIND(16, EID_PUSHBUTTON,    C_PushButton,     0, ALPHABET, REPEATED) \
    KIND(17, EID_GENERATOR,     C_Generator,      0, ALPHABET, IDLE)     \
    KIND(18, EID_FENCE,         C_Fence,          0, ALPHABET, REPEATED) \
    KIND(19, EID_ICE,           C_Ice,            0, ALPHABET, IDLE)     \
    KIND(20, EID_SPIKEMONSTER,  C_SpikeMonster,   0, ALPHABET, REPEATED) \
    KIND(21, EID_TURRET,        C_Turret,         0, ALPHABET, ONCE)     \
    KIND(22, EID_FIREBALL,      C_Fireball,       0, MADE,     IDLE)     \
    KIND(23, EID_HOLE,          C_Hole,           0, ALPHABET, IDLE)     \
    KIND(24, EID_FALLFLOOR,     C_FallFloor,      0, ALPHABET, REPEATED) \
    KIND(25, EID_BALLOON,       C_Balloon,        0, ALPHABET, REPEATED) \
    KIND(26, EID_CONVEYORBELT,  C_ConveyorBelt,   0, ALPHABET, REPEATED) \
    KIND(27, EID_SEA,           C_Sea,           23, ALPHABET, ONCE)     \
    KIND(28, EID_WHIRLPOOL,     C_Whirlpool,      0, ALPHABET, IDLE)     \
    KIND(29, EID_RAFT,          C_Raft,           0, ALPHABET, ONCE)     \
    KIND(30, EID_FASTFORWARD,   C_FastForward,    0, ALPHABET, REPEATED) \
    KIND(31, EID_SEAMONSTER,    C_SeaMonster,    23, ALPHABET, ONCE)     \
    KIND(32, EID_DRAWBRIDGE,    C_Drawbridge,     0, MADE,     IDLE)     \
    KIND(33, EID_LEVER,         C_Lever,          0, ALPHABET, IDLE)     \
    KIND(34, EID_GOAL,          C_Goal,           0, ALPHABET, IDLE)     \
    KIND(35, EID_PRESSUREPLATE, C_PressurePlate,  0, ALPHABET, ONCE)     \
    KIND(36, EID_DOOR,          C_Door,           0, ALPHABET, IDLE)     \
    KIND(37, EID_LASER,         C_Laser,          0, ALPHABET, REPEATED) \
    KIND(38, EID_LASERBEAM,     C_LaserBeam,      0, ALPHABET, IDLE)     \
    KIND(39, EID_CART,          C_Cart,          23, ALPHABET, ONCE)     \
    KIND(40, EID_CRANE,         C_Crane,          0, ALPHABET, IDLE)

// The columns by id; index 0 (an empty cell) is no kind.
#define MIRVOK_KIND_ID_COLUMN(id, enumerator, cls, version, alphabet, turn) id,
constexpr int KIND_IDS[] = {0, MIRVOK_KINDS(MIRVOK_KIND_ID_COLUMN)};
#undef MIRVOK_KIND_ID_COLUMN
#define MIRVOK_KIND_TURN_COLUMN(id, enumerator, cls, version, alphabet, turn) KIND_##turn,
constexpr KindTurn KIND_TURNS[] = {KIND_IDLE, MIRVOK_KINDS(MIRVOK_KIND_TURN_COLUMN)};
#undef MIRVOK_KIND_TURN_COLUMN
constexpr int KIND_COUNT = int(sizeof KIND_IDS / sizeof KIND_IDS[0]) - 1;

constexpr bool kindsInIdOrder()
{
    for (int i = 0; i <= KIND_COUNT; i++)
        if (KIND_IDS[i] != i)
            return false;
    return true;
}
static_assert(kindsInIdOrder(), "the kinds are listed by id, 1, 2, 3 ... without a gap");
