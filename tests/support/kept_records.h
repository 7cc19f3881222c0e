#pragma once

// The play records the game keeps for a later upload: those in the record file
// of the support folder, and those held in memory when no file could take them.

#include <cstdio>
#include <string>
#include <vector>

#include "game/fileio.h"
#include "game/game.h"
#include "game/record.h"

// Every kept record, taken out of both places, so that the next look sees only
// what came after.
inline std::vector<C_LevelRecord> takeKeptRecords()
{
    std::vector<C_LevelRecord> kept = g_Game.saveQueue->popAll();
    const std::string file = C_FileIO::appSuppPath + "solution";
    for (const C_LevelRecord& r : loadUsageFile(file))
        kept.push_back(r);
    std::remove(file.c_str());
    return kept;
}
