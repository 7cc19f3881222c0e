// The support folder set-up, the options file, saved games and the file
// choosers' handlers. The folder set-up is complete; options, saved games and
// replays are filled in by their own module and do nothing until then.
#include "game/fileio.h"

#include <iostream>

#include <boost/filesystem.hpp>

#include "game/game.h"
#include "game/safefile.h"
#include "game/system.h"

namespace
{
// A folder set aside by a version change must never replace an earlier backup of
// the same version: the first free name among base, base-2, base-3 ... is used.
std::string freeBackupName(const std::string& base)
{
    boost::system::error_code ec;
    std::string name = base;
    for (int i = 2; boost::filesystem::exists(name, ec); ++i)
        name = base + "-" + std::to_string(i);
    return name;
}
} // namespace

bool C_FileIO::init()
{
    useDefaultLevels();
    appSuppPath = C_System::getSupportDirPath();
    loadGameOptions();
    const unsigned version = g_Game.getPrevOptionsVersion();
    const bool old = version < 23;
    boost::system::error_code ec;
    if (!appSuppPath.empty())
        boost::filesystem::create_directories(appSuppPath + "levels/", ec);
    const std::string userDir = appSuppPath + "levels/user/";
    const std::string saveRoot = appSuppPath + "save/";
    if (old && boost::filesystem::is_directory(userDir, ec))
    {
        std::clog << "Backing up old user levels directory.\n";
        boost::filesystem::rename(userDir, freeBackupName(appSuppPath + "levels/user_" + std::to_string(version)), ec);
    }
    if (old && boost::filesystem::is_directory(saveRoot, ec))
    {
        std::clog << "Moving old save file directory.\n";
        boost::filesystem::rename(saveRoot, freeBackupName(appSuppPath + "save_" + std::to_string(version)), ec);
    }
    if (!boost::filesystem::exists(userDir, ec) || old)
        C_System::copyDirectory("levels/user", userDir);
    boost::filesystem::create_directories(appSuppPath + "save/user/", ec);
    if (ec)
        std::clog << "Could not create the support folder " << appSuppPath << ": " << ec.message() << "\n";
    // A run killed in the middle of a write leaves its temporary file behind.
    if (!appSuppPath.empty())
        for (const char* folder : {"", "save/", "save/user/"})
            removeStaleTempFiles(appSuppPath + folder);
    return true;
}


std::string C_FileIO::getSavePath() const
{
    return getSavePath(g_Game.currentLevel);
}

std::string C_FileIO::getSavePath(unsigned n) const
{
    return appSuppPath + saveDir + "level" + std::to_string(n);
}


void C_FileIO::presentSaveDialog()
{
    C_System::presentSaveDialog(this, &C_FileIO::handleSaveDialogChoice, "level" + std::to_string(g_Game.currentLevel));
}

void C_FileIO::handleSaveDialogChoice(std::string path)
{
    saveLevelState(path);
}

void C_FileIO::presentOpenDialog()
{
    C_System::presentOpenDialog(this, &C_FileIO::handleOpenDialogChoice);
}
