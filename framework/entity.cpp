/*
 * Supplies the default behaviour of a piece, which its class may override, and the facing of
 * directional pieces. startTurn empties the record of steps that markVisited fills and
 * visitedThisTurn searches. For drawing, preDraw fits the rectangle to the cell's ground,
 * getDrawList picks the animation frame, and getPostDrawList adds water over a floating piece. The
 * last two sea effects read the same shared sea animation, so piece and water bob together.
 */
#include "framework/entity.h"
#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "game/game.h"

// prevPos starts equal to pos, so the step pos - prevPos is zero until one of them changes.
C_Entity::C_Entity(int x, int y, C_Board* board)
    : board(board), pos(x, y), prevPos(x, y), turnStartPos(0, 0), movedThisTurn(false), touchedFlag(false),
      buddy(-1), movesThisTurn(0)
{
    // The path-search grid is filled by getCoverage before every search; zero it
    // anyway so that no read ever sees garbage.
    for (auto& column : coverage)
        for (int& cell : column)
            cell = 0;
}

C_Entity::~C_Entity() {}

bool C_Entity::canMove(int /*dx*/, int /*dy*/)
{
    // Nothing leaves a whirlpool on its own.
    return board == nullptr || board->getEntityTypeG(pos) != EID_WHIRLPOOL;
}

bool C_Entity::canCover(int /*x*/, int /*y*/) { return false; }
int C_Entity::checkGround(int& /*dx*/, int& /*dy*/, int& /*flags*/, bool /*pushed*/) { return -2; }
int C_Entity::checkBoard(int& /*dx*/, int& /*dy*/, int& /*flags*/, bool /*pushed*/) { return -2; }

void C_Entity::postMove(bool /*pushed*/, int flags)
{
    // Carried pieces slide; everything else redraws the whole board.
    if (flags & (MOVE_CONVEYED | MOVE_CARRIED))
        g_Game.redraw(this);
    else
        g_Game.redraw(nullptr);
}

void C_Entity::init() {}
void C_Entity::update() {}
void C_Entity::toggle(C_Entity* /*activator*/) {}
void C_Entity::deinit() {}
void C_Entity::setBuddy(int group) { buddy = group; }

void C_Entity::startTurn()
{
    turnStartPos = pos;
    visited.clear();
    movesThisTurn = 0;
}

void C_Entity::endTurn() { movedThisTurn = false; }
void C_Entity::touch() { touchedFlag = true; }
bool C_Entity::canPass(int /*groundId*/) { return false; }
bool C_Entity::floats() { return true; }
bool C_Entity::onGround() { return false; }

C_DrawList C_Entity::getDrawList(C_Rect src, C_Rect dst)
{
    C_Animation* anim = getAnimation();
    if (anim == nullptr)
        return C_DrawList(src, dst, getImage());
    // Frames lie side by side in the image: with src.w 32, step 3 reads from x = 96. Asking for
    // the list also advances the animation, so an extra call is not free of effects.
    src.x = src.w * anim->getSteps();
    C_DrawList list(src, dst, getImage());
    anim->increment();
    return list;
}

C_DrawList C_Entity::getPostDrawList(C_Rect src, C_Rect dst)
{
    C_DrawList list;
    if (src.w != TILE_SIZE || board == nullptr || board->getEntityTypeG(pos) != EID_SEA || !floats())
        return list;
    // The cast is unchecked and relies on the EID_SEA test of this same cell above.
    C_Sea* sea = static_cast<C_Sea*>(board->getEntityPtrG(pos));
    if (sea->isBlocked() || sea->getRaft() != nullptr)
        return list;
    int frame = C_Sea::getAnimationS()->getSteps();
    // Undoes preDraw's shift for a floating piece: a cell at (64, 96) became (68, 104) in frame 1,
    // and comes back to (64, 96) here, 32 wide again.
    dst = C_Rect(dst.x - 4, dst.y - 4, 32, 32);
    if (frame == 0)
        dst.y -= 2;
    else if (frame == 1)
        dst.y -= 4;
    list.append(C_Rect(src.w * frame, src.h * 2, src.w, src.h), dst, "tiles/sea.png");
    if (!sea->getFlowType(2))
        list.append(C_Rect(src.w * 2, src.h, src.w, src.h), dst, "tiles/sea.png");
    return list;
}

// getAnimationS is static, so this call always reaches the base version and yields null; an
// animated class has to override getAnimation itself.
C_Animation* C_Entity::getAnimation() { return getAnimationS(); }

bool C_Entity::getCoverageForTarget(int /*x*/, int /*y*/) { return true; }

void C_Entity::markVisited()
{
    visited.push_back(std::vector<C_Coord>{pos, pos - prevPos});
}

bool C_Entity::visitedThisTurn(C_Coord target)
{
    // A cell counts as visited only when entered by the same step. After moving from (3, 4) to (4,
    // 4), the record matches a new step right into (4, 4), but not one coming left from (5, 4).
    C_Coord dir = target - pos;
    for (const std::vector<C_Coord>& record : visited)
        if (record.size() == 2 && record[0] == target && record[1] == dir)
            return true;
    return false;
}

C_Rect C_Entity::preDraw(C_Rect r)
{
    if (board == nullptr)
        return r;
    int groundId = board->getEntityTypeG(pos);
    int upperId = board->getEntityType(pos);
    // Compares pointers, so that a ground tile is not shrunk as if it rested on itself.
    bool isGroundPiece = board->getEntityPtrG(pos) == this;
    int id = getId();

    // Pieces carried by a belt, resting on a plate or riding a cart are drawn smaller.
    bool carrier = ((groundId == EID_CONVEYORBELT || groundId == EID_PRESSUREPLATE) && id != EID_LASERBEAM) ||
                   upperId == EID_CART;
    if (r.w == TILE_SIZE && carrier && id != EID_CONVEYORBELT && id != EID_CART && !isGroundPiece)
    {
        r = C_Rect(r.x + 5, r.y + 5, 22, 22);
    }
    else if (r.w == TILE_SIZE && groundId == EID_SEA)
    {
        C_Sea* sea = static_cast<C_Sea*>(board->getEntityPtrG(pos));
        if (sea->getRaft() != nullptr && sea != this)
        {
            r = C_Rect(r.x + 4, r.y + 4, 24, 24);
        }
        else if (floats() && !sea->isBlocked())
        {
            r = C_Rect(r.x + 4, r.y + 4, 24, 24);
            int frame = C_Sea::getAnimationS()->getSteps();
            if (frame == 0)
                r.y += 2;
            else if (frame == 1)
                r.y += 4;
        }
    }
    if (r.w == TILE_SIZE && upperId == EID_CART && id != EID_CART && !isGroundPiece)
        r = C_Rect(r.x + 1, r.y, r.w - 2, r.h - 1);
    return r;
}

C_DirectionalEntity::C_DirectionalEntity(int x, int y, C_Board* board, C_Coord dir)
    : C_Entity(x, y, board), direction(dir), previousDirection(dir)
{
}

C_DirectionalEntity::~C_DirectionalEntity() {}

void C_DirectionalEntity::toggle(C_Entity* /*activator*/)
{
    // Saved before the turn, or the old facing would be lost. From (1, 0) the facing goes to (0,
    // 1), and four toggles bring it back.
    previousDirection = direction;
    direction = getNextDirection();
}
