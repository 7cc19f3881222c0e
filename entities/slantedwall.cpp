// Slanted walls: a slope for the pieces that move by themselves, and a picture
// chosen from the neighbours so that lines, corners and door ends join up.
#include "entities/slantedwall.h"
#include "entities/doors_drawbridges.h"
#include "entities/laserbeam.h"
#include "framework/archive.h"
#include "framework/board.h"

C_SlantedWall::C_SlantedWall(int x, int y, char ch, C_Board* board)
    : C_Entity(x, y, board), xDir(ch == '/' ? -1 : 1)
{
}

C_SlantedWall::C_SlantedWall()
    : C_Entity(0, 0, nullptr), xDir(1)
{
}

bool C_SlantedWall::onGround()
{
    return true;
}

void C_SlantedWall::toggle(C_Entity* activator)
{
    (void)activator;
    xDir = -xDir;
    // The mirror has turned: the beams through it are traced again.
    C_Entity* above = board->getEntityPtr(pos);
    if (above != nullptr && above->getId() == EID_LASERBEAM)
        static_cast<C_LaserBeam*>(above)->updateLasers();
}

C_DrawList C_SlantedWall::getDrawList(C_Rect src, C_Rect dst)
{
    const int x = pos.x, y = pos.y;
    // The slope of the wall at an offset (ground layer), 0 for none.
    auto W = [&](int ox, int oy) -> int {
        C_Entity* e = board->getEntityPtrG(x + ox, y + oy);
        return e != nullptr && e->getId() == EID_SLANTEDWALL ? static_cast<C_SlantedWall*>(e)->getXDir() : 0;
    };
    // The door at an offset: 1 vertical, 0 horizontal, -1 none.
    auto D = [&](int ox, int oy) -> int {
        C_Entity* e = board->getEntityPtrG(x + ox, y + oy);
        if (e == nullptr || e->getId() != EID_DOOR)
            return -1;
        return static_cast<C_Door*>(e)->isVertical() ? 1 : 0;
    };
    const bool fwd = xDir == -1; // "/"
    const bool back = !fwd;      // "\"
    int col = back ? 1 : 0;
    int row = 0;

    const int line = fwd ? (W(1, -1) == -1) + (W(-1, 1) == -1) : (W(-1, -1) == 1) + (W(1, 1) == 1);
    if (line < 2)
    {
        // Joins to a door beside, above or below.
        if (fwd)
        {
            if (D(1, 0) == 0 || D(0, 1) == 1)
                row = 1;
            else if (D(-1, 0) == 0 || D(0, -1) == 1)
                row = 2;
        }
        else
        {
            if (D(-1, 0) == 0 || D(0, 1) == 1)
                row = 1;
            else if (D(1, 0) == 0 || D(0, -1) == 1)
                row = 2;
        }
        // End pieces where a wall line meets a door.
        const bool upF = W(1, -1) == -1 || W(0, -1) == 1 || W(1, 0) == 1;
        const bool downF = W(-1, 1) == -1 || W(-1, 0) == 1 || W(0, 1) == 1;
        const bool upB = W(-1, -1) == 1 || W(0, -1) == -1 || W(-1, 0) == -1;
        const bool downB = W(1, 1) == 1 || W(1, 0) == -1 || W(0, 1) == -1;
        struct End
        {
            bool forSlash;
            bool connected;
            bool door;
            int row;
            int col;
        };
        const End ends[] = {
            {true, upF, D(0, 1) == 1, 3, 0},    {true, downF, D(0, -1) == 1, 4, 1},
            {false, upB, D(0, 1) == 1, 3, 1},   {false, downB, D(0, -1) == 1, 4, 0},
            {true, downF, D(1, 0) == 0, 5, 0},  {true, upF, D(-1, 0) == 0, 6, 1},
            {false, downB, D(-1, 0) == 0, 5, 1}, {false, upB, D(1, 0) == 0, 6, 0},
        };
        for (const End& e : ends)
            if (e.forSlash == fwd && e.connected && e.door)
            {
                row = e.row;
                col = e.col;
                break;
            }
    }
    src.x = col * src.w;
    src.y = row * src.h;
    C_DrawList list(src, dst, getImage());

    // Corner pieces fill the gaps where walls meet; the picture has them only
    // at full size, and the door joins bring their own.
    if (src.w != 32 || row == 1 || row == 2)
        return list;
    struct Corner
    {
        bool holds;
        int row;
    };
    const Corner corners[] = {
        {fwd && W(1, -1) == -1, 0},
        {back && W(-1, -1) == 1, 0},
        {back && W(1, 1) == 1, 1},
        {fwd && W(-1, 1) == -1, 1},
        {(fwd && W(1, 0) == 1) || (back && W(-1, 0) == -1), 0},
        {(back && W(1, 0) == -1) || (fwd && W(-1, 0) == 1), 1},
        {(fwd && W(0, 1) == 1) || (back && W(0, 1) == -1), 1},
        {(back && W(0, -1) == -1) || (fwd && W(0, -1) == 1), 0},
    };
    const int c = back ? 1 : 0;
    for (const Corner& k : corners)
        if (k.holds)
            list.append(C_Rect(c * 32, k.row * 32, 32, 32), dst, "tiles/slantedwalls_corners.png");
    return list;
}

template <class Archive> void C_SlantedWall::serialize(Archive& ar, const unsigned int version)
{
    (void)version;
    ar & boost::serialization::base_object<C_Entity>(*this);
    ar & xDir;
}

BOOST_CLASS_EXPORT_IMPLEMENT(C_SlantedWall)
