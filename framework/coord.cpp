/*
 * Defines the four unit steps as a shared table and prints cells and rectangles, a cell as (3, 4).
 */
#include "framework/coord.h"

const C_Coord DIRS[4] = {C_Coord(0, -1), C_Coord(1, 0), C_Coord(0, 1), C_Coord(-1, 0)};

std::ostream& operator<<(std::ostream& os, const C_Coord& c)
{
    return os << "(" << c.x << ", " << c.y << ")";
}

std::ostream& operator<<(std::ostream& os, const C_Rect& r)
{
    return os << "(" << r.x << ", " << r.y << ")(" << r.w << ", " << r.h << ")";
}
