// A piece whose id, picture, layer and frame counter a test chooses, so board
// drawing is checked independently of how the real pieces look.
#pragma once

#include <string>

#include "framework/animation.h"
#include "framework/board.h"
#include "framework/entity.h"

class C_TestPiece : public C_Entity
{
public:
    C_TestPiece(int x, int y, C_Board* board, int id, std::string image, bool ground,
                C_Animation* animation = nullptr)
        : C_Entity(x, y, board), id(id), image(image), ground(ground), animation(animation)
    {
    }
    int getId() override { return id; }
    std::string getImage() override { return image; }
    bool onGround() override { return ground; }
    C_Animation* getAnimation() override { return animation; }

    // Lists the piece on the board and puts it into its layer.
    static C_TestPiece* place(C_Board& board, int x, int y, int id, std::string image, bool ground,
                              C_Animation* animation = nullptr)
    {
        C_TestPiece* piece = new C_TestPiece(x, y, &board, id, image, ground, animation);
        board.addEntity(piece);
        if (ground)
            board.setEntityPtrG(piece, x, y);
        else
            board.setEntityPtr(piece, x, y);
        return piece;
    }

private:
    int id;
    std::string image;
    bool ground;
    C_Animation* animation;
};
