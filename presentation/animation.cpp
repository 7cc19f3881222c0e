/*
 * Plays strips of picture frames over board cells while the rest of the picture stands still. A
 * C_AnimationObject fixes its cell and source rectangle when it is queued; flushAnimationQueue
 * later draws one background and paints the frames of all queued strips over it, step by step.
 * animateTileOverSpace flushes at once unless startAnimationQueue came first, in which case the
 * animations collect until flushAnimationQueue is called. Entities are held as plain pointers and
 * read again during the flush, so they must live until it ends.
 */
#include "presentation/animation.h"

#include "entities/doors_drawbridges.h"
#include "entities/player.h"
#include "entities/sea_whirlpools.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include "presentation/graphics.h"

C_AnimationObject::C_AnimationObject(C_Entity* entity, std::string image, int steps, int stepDelay, C_Rect dstSpec,
                                     C_Rect srcStart, C_Coord srcStep, bool reverse, C_Board* board)
    : entity(entity),
      image(image),
      steps(steps),
      stepDelay(stepDelay),
      dstSpec(dstSpec),
      srcStart(srcStart),
      src(srcStart),
      srcStep(srcStep),
      reverse(reverse),
      board(board)
{
    const C_Coord tile = entity != nullptr ? entity->getPos() : C_Coord();
    // Cell (3, 2) with a dstSpec of (0, 0, 32, 32) gives (96, 64, 32, 32). The position is read
    // only here, so a piece that moves after queuing is still animated on its old cell. baseDst
    // keeps this rectangle even when dst is shrunk below.
    baseDst = dst = C_Rect(tile.x * 32 + dstSpec.x, tile.y * 32 + dstSpec.y, dstSpec.w, dstSpec.h);
    if (entity == nullptr)
        return;

    switch (entity->getId())
    {
    case EID_PLAYER:
    {
        C_Entity* ground = board != nullptr ? board->getEntityPtrG(tile) : nullptr;
        C_Sea* sea = ground != nullptr && ground->getId() == EID_SEA ? static_cast<C_Sea*>(ground) : nullptr;
        // A player riding a raft is drawn smaller; its death pictures cover the cell.
        if (sea != nullptr && sea->getRaft() != nullptr && image.find("death") == std::string::npos)
            dst = C_Rect(dst.x + 4, dst.y + 4, 24, 24);
        // This column offset lasts only for stacked strips that are reversed or have a negative
        // srcStep.x; in the other cases getSrcrectForStep sets src.x anew.
        if (static_cast<C_Player*>(entity)->getItemId() == EID_PICKAXE)
            src.x = 32;
        break;
    }
    case EID_SEA:
    {
        C_Drawbridge* bridge = static_cast<C_Sea*>(entity)->getDrawbridge();
        // Picks the second row of the strip. The choice survives getSrcrectForStep when frames lie
        // side by side, since only src.x changes then; explicit srcStep offsets would replace it.
        if (bridge != nullptr && bridge->getDirection().y != 0)
            src.y = baseDst.h;
        break;
    }
    case EID_DOOR:
        if (!static_cast<C_Door*>(entity)->isVertical())
            src.y = 32;
        break;
    default:
        break;
    }
}

// Playing in reverse ignores srcStep and the offset in srcStart: with 4 steps and frames 32 wide
// side by side, step 0 gives x = 96 and step 3 gives x = 0. Coordinates not set here keep what the
// constructor chose.
C_Rect C_AnimationObject::getSrcrectForStep(int i)
{
    // Strips wider than tall hold their frames one under the other.
    const bool stacked = srcStart.h < srcStart.w;
    if (reverse)
    {
        const int k = steps - 1 - i;
        if (stacked)
            src.y = k * src.h;
        else
            src.x = k * src.w;
    }
    else if (srcStep.x >= 0)
    {
        src.x = srcStart.x + i * srcStep.x;
        src.y = srcStart.y + i * srcStep.y;
    }
    else if (stacked)
        src.y = i * src.h;
    else
        src.x = i * src.w;
    return src;
}

void C_Graphics::queueAnimation(C_Entity* entity, std::string image, int steps, int stepDelay, C_Rect dstSpec,
                                C_Rect srcStart, C_Coord srcStep, bool reverse, C_Board* board)
{
    animationQueue.push_back(
        C_AnimationObject(entity, image, steps, stepDelay, dstSpec, srcStart, srcStep, reverse, board));
}

void C_Graphics::animateTileOverSpace(C_Entity* entity, std::string image, int steps, int stepDelay,
                                      C_Rect dstSpec, C_Rect srcStart, C_Coord srcStep, bool reverse,
                                      C_Board* board)
{
    queueAnimation(entity, image, steps, stepDelay, dstSpec, srcStart, srcStep, reverse, board);
    if (!queuing)
        flushAnimationQueue();
}

void C_Graphics::startAnimationQueue()
{
    // From here animateTileOverSpace only collects. Entries still waiting from before are dropped
    // unplayed.
    queuing = true;
    animationQueue.clear();
}

// The open sea beneath an animated sea cell: what the sea draws itself, but
// without its drawbridge, which the animation shows.
void C_Graphics::drawSeaUnder(C_AnimationObject& anim)
{
    C_Sea* sea = static_cast<C_Sea*>(anim.entity);
    C_Rect& dst = anim.baseDst;
    C_Rect r(0, 0, 32, 32);
    draw("tiles/sea.png", &r, &dst, false);
    const C_Animation* counter = sea->getAnimation();
    // The cell width doubles as the frame width in the picture. Column 0 is passed over: for a
    // cell 32 wide, a counter at 0 reads x = 32 and one at 2 reads x = 96.
    r = C_Rect(dst.w * ((counter != nullptr ? counter->getSteps() : 0) + 1), 0, 32, 32);
    draw(sea->getImage(), &r, &dst, false);
    for (int d = 0; d < 4; ++d)
    {
        if (sea->getFlowType(d))
            continue;
        r = C_Rect(d * dst.w, dst.h, 32, 32);
        draw("tiles/sea.png", &r, &dst, false);
    }
    if (sea->getRaft() != nullptr)
    {
        r = C_Rect(0, 0, 32, 32);
        draw("tiles/raft.png", &r, &dst, false);
    }
}

void C_Graphics::flushAnimationQueue()
{
    std::vector<C_AnimationObject> queue;
    // Taking the entries out first leaves the shared queue empty and queuing off on every way out,
    // including the early returns.
    queue.swap(animationQueue);
    queuing = false;
    if (queue.empty() || gfx == nullptr)
        return;

    // Animations play together frame by frame, so they must agree on both.
    const int steps = queue.front().steps;
    const int stepDelay = queue.front().stepDelay;
    // One entry that differs from the first makes the whole batch go unplayed.
    for (const C_AnimationObject& anim : queue)
        if (anim.steps != steps || anim.stepDelay != stepDelay)
            return;

    // The background: the board without the animated pieces; pressure plates
    // stay, their wires light up over them.
    std::vector<C_Entity*> skip;
    for (const C_AnimationObject& anim : queue)
        if (anim.entity != nullptr && anim.entity->getId() != EID_PRESSUREPLATE)
            skip.push_back(anim.entity);
    drawGame(false, skip, C_Size(32, 32), true);

    bool last = false;
    for (int i = 0; i < steps; ++i)
    {
        if (!last)
            clearScreen();
        drawScreenshot();
        for (C_AnimationObject& anim : queue)
        {
            C_Rect s = anim.getSrcrectForStep(i);
            // The sea piece was left out of the background, so its water and raft must be painted
            // again before each frame.
            if (anim.entity != nullptr && anim.entity->getId() == EID_SEA)
                drawSeaUnder(anim);
            draw(anim.image, &s, &anim.dst, false);
        }
        if (last)
            saveScreenshot(false);
        else
        {
            switchBuffer();
            g_Game.delay(stepDelay);
            // The final frame is drawn once more, unshown, into the saved
            // frame, so later effects paint over the finished animation.
            if (i + 1 == steps)
            {
                // With 3 steps the passes run i = 0, 1, 2, 2. Stepping i back repeats the final
                // frame, and last sends that extra pass to saveScreenshot instead of the display,
                // without another delay.
                last = true;
                --i;
            }
        }
    }
}
