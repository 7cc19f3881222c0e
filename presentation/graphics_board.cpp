// Board drawing: a board turned into a frame, layer by layer through the
// pieces' own draw lists, with highlights and the HUD message strip; and the
// short slide that shows a piece moving to its new cell.
#include "presentation/graphics.h"

#include <algorithm>

#include "framework/Const.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include "presentation/renderer.h"
#include "presentation/ui_screen.h"

namespace
{
// A null entry in the list does no harm, since drawGame tests pieces for null before asking.
bool skipped(const std::vector<C_Entity*>& skip, const C_Entity* piece)
{
    return std::find(skip.begin(), skip.end(), piece) != skip.end();
}

void drawList(const C_DrawList& list, int dx, int dy, bool flip)
{
    for (int i = 0; i < list.size(); ++i)
    {
        // Works on copies of the rectangles, so animate can draw one list repeatedly with growing
        // offsets.
        C_Rect src = list.getSrc(i);
        C_Rect dst = list.getDst(i);
        dst.x += dx;
        dst.y += dy;
        C_Graphics::draw(list.getPath(i), &src, &dst, flip);
    }
}

// area holds the board's origin and the size of a single cell, not of the board. With (0, 0, 8,
// 8), column 3 and row 2 give (24, 16, 8, 8).
C_Rect cell(const C_Rect& area, int column, int row)
{
    return C_Rect(area.x + column * area.w, area.y + row * area.h, area.w, area.h);
}

// The message strip at the bottom-left of the board, counted down once per
// board drawing whether the frame is shown or not.
void drawMessage()
{
    const std::string message = g_Game.getMessage();
    if (g_Game.getState() == STATE_PLAYING && !message.empty() && g_Game.messageFrames > 0)
    {
        const std::string path = "misc/" + g_Game.getLocalization() + "/" + message + ".png";
        const C_Size size = C_Graphics::getImageSize(path);
        // The border is as wide as the message picture and ends at 734 + 34 = 768, the bottom
        // edge; the text sits 2 pixels lower than the border's top.
        C_Rect border(0, 734, size.w, 34);
        C_Graphics::draw("misc/message_border.png", nullptr, &border, false);
        C_Rect text(0, 736, size.w, size.h);
        C_Graphics::draw(path, nullptr, &text, false);
        --g_Game.messageFrames;
    }
    // Runs after the countdown, so a message with one frame left is drawn and erased in the same
    // call. Leaving the playing state erases it early.
    if (g_Game.messageFrames <= 0 || g_Game.getState() != STATE_PLAYING)
        g_Game.eraseMessage();
}
}

// present shows the frame with the minimap. Without it, clear decides whether the result becomes
// the saved frame; with neither, the drawing simply stays in the buffer for the caller to build
// on.
void C_Graphics::drawGame(C_Board* board, bool present, std::vector<C_Entity*> skip, C_Rect area, bool clear,
                          bool flip)
{
    if (gfx == nullptr || board == nullptr)
        return;
    if (clear)
        clearScreen();
    // Counters advance before the pieces are drawn, so this frame already shows their new step.
    setupAnimations(board);

    // Every ground piece before every upper piece, whatever the list order.
    for (int layer = 0; layer < 2; ++layer)
        for (int row = 0; row < BOARD_HEIGHT; ++row)
            for (int column = 0; column < BOARD_WIDTH; ++column)
            {
                C_Entity* piece = layer == 0 ? board->getEntityPtrG(column, row) : board->getEntityPtr(column, row);
                if (piece != nullptr && !skipped(skip, piece))
                    draw(piece, cell(area, column, row), area.w, area.h, flip);
            }

    // Once something is highlighted, the other cells are darkened. This must follow both layers,
    // or the pieces would be painted over the shade.
    if (board->getHighlightCount() > 0)
        for (int row = 0; row < BOARD_HEIGHT; ++row)
            for (int column = 0; column < BOARD_WIDTH; ++column)
                if (!board->isHighlighted(column, row))
                    drawColor(cell(area, column, row), 0.1f, 0.1f, 0.1f, 0.9f);

    drawMessage();

    if (present)
    {
        drawMinimap();
        switchBuffer();
    }
    else if (clear)
        saveScreenshot(false);
}

void C_Graphics::drawGame(bool present, std::vector<C_Entity*> skip, C_Size tile, bool clear)
{
    drawGame(g_Game.getBoardPtr(), present, skip, C_Rect(0, 0, tile.w, tile.h), clear, false);
}

void C_Graphics::drawGame(bool present, std::vector<C_Entity*> skip)
{
    drawGame(present, skip, C_Size(32, 32), true);
}

void C_Graphics::drawGame(bool present, C_Entity* skip)
{
    // Without a piece to skip the list holds one null, which matches nothing.
    drawGame(present, std::vector<C_Entity*>(1, skip));
}

void C_Graphics::draw(C_Entity* piece, C_Rect dst, int w, int h, bool flip)
{
    if (gfx == nullptr || piece == nullptr)
        return;
    // preDraw may move or resize the target, so both draw lists must be built from its result.
    dst = piece->preDraw(dst);
    const C_Rect src(0, 0, w, h);
    drawList(piece->getDrawList(src, dst), 0, 0, flip);
    drawList(piece->getPostDrawList(src, dst), 0, 0, flip);
}

void C_Graphics::setupAnimations(C_Board* board)
{
    if (board == nullptr)
        return;
    for (C_Entity* piece : board->getEntities())
        if (C_Animation* animation = piece->getAnimation())
            animation->stepWithTime();
}

// Expects the piece to have moved already: it slides from the previous position to the current
// one, and blocks until the slide ends.
void C_Graphics::animate(C_Entity* piece, C_Screen* screen, C_Board* board)
{
    if (gfx == nullptr || piece == nullptr)
        return;
    if (board == nullptr)
        board = g_Game.getBoardPtr();
    if (screen != nullptr)
        screen->drawSome(piece, false);
    // This saved scene is restored before each step, which wipes the piece from its last place.
    saveScreenshot(false);

    const C_Coord prev = piece->getPrevPos();
    const C_Coord moved = (piece->getPos() - prev) * 32;
    // Whole-number division makes a one-cell move 6 pixels per step, so the fifth step stands at
    // 30 of 32; a later board drawing places the piece exactly on its cell.
    const int stepX = moved.x / 5;
    const int stepY = moved.y / 5;
    int frameDelay = 5;
    if (board != nullptr)
    {
        C_Entity* ground = board->getEntityPtrG(piece->getPos());
        // A piece arriving on a conveyor belt slides with five times the delay. The comparison
        // with piece keeps a belt that is itself sliding from counting as its own ground.
        if (ground != nullptr && ground != piece && ground->getId() == EID_CONVEYORBELT)
            frameDelay = 25;
    }

    const C_Rect start(prev.x * 32, prev.y * 32, 32, 32);
    const C_Rect dst = piece->preDraw(start);
    const C_Rect src(0, 0, 32, 32);
    // Both lists are built once at the starting cell, so the piece keeps the same picture
    // throughout the slide and only the offset changes.
    const C_DrawList list = piece->getDrawList(src, dst);
    const C_DrawList post = piece->getPostDrawList(src, dst);
    for (int i = 0; i < 5; ++i)
    {
        drawScreenshot();
        // Counting from 1 makes the first shown frame already differ from the starting position.
        drawList(list, (i + 1) * stepX, (i + 1) * stepY, false);
        drawList(post, (i + 1) * stepX, (i + 1) * stepY, false);
        drawMinimap();
        switchBuffer();
        g_Game.delay(frameDelay);
    }
}
