// One turn of the world: the classes act in a fixed order that levels are solved against.
#include "entities/chests_stairs_floors.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include <cstring>

namespace
{
// Classes that act once per turn, then the reactive classes that act again and
// again until neither layer changes. The order is a rule of the game.
constexpr int FIRST_PHASE[] = {EID_CART,   EID_RAFT,          EID_SPIDER, EID_SEAMONSTER,
                               EID_TURRET, EID_PRESSUREPLATE, EID_SEA};
constexpr int SECOND_PHASE[] = {EID_LASER,      EID_CONVEYORBELT, EID_BALLOON,      EID_FALLFLOOR,
                                EID_FASTFORWARD, EID_BLACKBALL,    EID_ARROW,        EID_SMARTMONSTER,
                                EID_SPIKEMONSTER, EID_FENCE,       EID_PUSHBUTTON};

// A phase holds each kind that the list of kinds gives that turn column, once,
// and no other.
template <size_t N> constexpr bool phaseHoldsItsKinds(const int (&phase)[N], KindTurn turn)
{
    for (size_t i = 0; i < N; i++)
    {
        if (phase[i] < 1 || phase[i] > KIND_COUNT || KIND_TURNS[phase[i]] != turn)
            return false;
        for (size_t j = 0; j < i; j++)
            if (phase[j] == phase[i])
                return false;
    }
    size_t kinds = 0;
    for (int id = 1; id <= KIND_COUNT; id++)
        if (KIND_TURNS[id] == turn)
            kinds++;
    return kinds == N;
}
static_assert(phaseHoldsItsKinds(FIRST_PHASE, KIND_ONCE), "the first phase holds exactly the kinds that act ONCE");
static_assert(phaseHoldsItsKinds(SECOND_PHASE, KIND_REPEATED),
              "the second phase holds exactly the kinds that act REPEATED");

bool gameOver()
{
    return g_Game.getState() == STATE_GAME_OVER;
}

// True while e is still in list. Pieces leave lists in place and new ones are
// appended, so a forward search from the last hit finds a surviving piece at
// once; a full search covers a piece that was taken off and listed again.
bool stillListed(const std::vector<C_Entity*>& list, size_t& hint, C_Entity* e)
{
    for (size_t i = hint; i < list.size(); i++)
        if (list[i] == e)
        {
            hint = i + 1;
            return true;
        }
    for (size_t i = 0; i < hint && i < list.size(); i++)
        if (list[i] == e)
            return true;
    return false;
}

// Updates every piece of one class. The walk is over a copy of the list, since an
// update may take pieces off it (a ball falling into a hole) or add new ones; a
// piece no longer listed is skipped. Returns false when the player died.
bool updateClass(C_Board* board, int id)
{
    const std::vector<C_Entity*> snapshot = board->getEntities(id);
    size_t hint = 0;
    for (C_Entity* e : snapshot)
    {
        if (!stillListed(board->getEntities(id), hint, e))
            continue;
        e->update();
        if (gameOver())
            return false;
    }
    return true;
}
}

void C_Board::updateObjects()
{
    // Whatever stood next to the cell the player left reacts first. Boards without
    // a player (previews, the menu before it is filled) have nothing to touch.
    C_Entity* player = getPlayerPtr();
    if (player != nullptr)
        touchAdjacent(player->getPrevPos());
    if (gameOver())
        return;

    const std::vector<C_Entity*> all = entities;
    for (C_Entity* e : all)
        e->startTurn();

    for (int id : FIRST_PHASE)
        if (!updateClass(this, id))
            return;

    C_Entity* boardBefore[BOARD_WIDTH][BOARD_HEIGHT];
    C_Entity* groundBefore[BOARD_WIDTH][BOARD_HEIGHT];
    for (;;)
    {
        std::memcpy(boardBefore, board, sizeof(board));
        std::memcpy(groundBefore, ground, sizeof(ground));
        for (int id : SECOND_PHASE)
            if (!updateClass(this, id))
                return;
        if (std::memcmp(boardBefore, board, sizeof(board)) == 0 && std::memcmp(groundBefore, ground, sizeof(ground)) == 0)
            break;
    }

    C_Goal::updateGoals(this);
    if (gameOver())
        return;

    const std::vector<C_Entity*> closing = entities;
    for (C_Entity* e : closing)
        e->endTurn();
}
