#pragma once

#include "framework/coord.h"
#include <string>
#include <vector>

// The sprites a piece asks to be drawn, in drawing order (later items on top).
class C_DrawList
{
public:
    std::vector<C_Rect> srcRects;
    std::vector<C_Rect> dstRects;
    std::vector<std::string> paths;

    C_DrawList() {}
    C_DrawList(C_Rect src, C_Rect dst, std::string path) { append(src, dst, path); }

    void append(C_Rect src, C_Rect dst, std::string path)
    {
        srcRects.push_back(src);
        dstRects.push_back(dst);
        paths.push_back(path);
    }
    int size() const { return static_cast<int>(paths.size()); }
    C_Rect getSrc(int i) const { return srcRects[i]; }
    C_Rect getDst(int i) const { return dstRects[i]; }
    std::string getPath(int i) const { return paths[i]; }
};
