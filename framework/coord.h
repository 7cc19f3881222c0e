#pragma once

#include <ostream>
#include <sstream>
#include <string>

// A cell (x column, y row, y grows downward) or a direction / offset.
class C_Coord
{
public:
    int x;
    int y;

    C_Coord() : x(0), y(0) {}
    C_Coord(int x, int y) : x(x), y(y) {}

    bool operator==(C_Coord o) const { return x == o.x && y == o.y; }
    bool operator!=(C_Coord o) const { return !(*this == o); }
    C_Coord operator+(C_Coord o) const { return C_Coord(x + o.x, y + o.y); }
    C_Coord operator-(C_Coord o) const { return C_Coord(x - o.x, y - o.y); }
    C_Coord operator-() const { return C_Coord(-x, -y); }
    C_Coord operator*(int k) const { return C_Coord(k * x, k * y); }
    void add(int dx, int dy) { x += dx; y += dy; }
    // Both corners are inclusive.
    bool inRect(int x1, int y1, int x2, int y2) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & x;
        ar & y;
    }
};

std::ostream& operator<<(std::ostream& os, const C_Coord& c);

// One node of the breadth-first path search: a cell and the first step that led to it.
class C_CoordLL
{
public:
    C_Coord pos;
    C_Coord first;

    C_CoordLL(int x, int y) : pos(x, y), first(x, y) {}
    C_CoordLL(int x, int y, C_Coord first) : pos(x, y), first(first) {}
};

class C_Rect
{
public:
    int x, y, w, h;
    C_Rect() : x(0), y(0), w(0), h(0) {}
    C_Rect(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}
    bool operator==(const C_Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream& operator<<(std::ostream& os, const C_Rect& r);

class C_Rectf
{
public:
    float x, y, w, h;
    C_Rectf() : x(0), y(0), w(0), h(0) {}
    C_Rectf(float x, float y, float w, float h) : x(x), y(y), w(w), h(h) {}
};

class C_Size
{
public:
    int w, h;
    C_Size() : w(0), h(0) {}
    C_Size(int w, int h) : w(w), h(h) {}
};

// Up, right, down, left: clockwise on screen starting at up.
extern const C_Coord DIRS[4];

template <typename T> int sgn(T v) { return (T(0) < v) - (v < T(0)); }

template <typename T> std::string toString(T value)
{
    std::stringstream ss;
    ss << value;
    return ss.str();
}

inline std::string getPathSep() { return "/"; }
