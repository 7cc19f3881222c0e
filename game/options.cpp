// The options file: a text archive whose root object is the controller. It holds
// the level reached, the level-select page, the sound switch, the completed
// levels, the level set in use and, from class version 10 on, the language and
// the network consent flags.
#include <iostream>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "framework/boundedinput.h"
#include "game/fileio.h"
#include "game/game.h"
#include "game/safefile.h"

BOOST_CLASS_VERSION(C_Game, 23)

namespace
{
// The consent flags are shared with the worker threads, so they are atomics;
// the archive sees them as plain bools.
template <class Archive> void serializeFlag(Archive& ar, std::atomic<bool>& flag)
{
    bool value = flag.load(std::memory_order_relaxed);
    ar & value;
    if (Archive::is_loading::value)
        flag.store(value, std::memory_order_relaxed);
}

const char* const OPTIONS_FILE = "options";
} // namespace

template <class Archive> void C_Game::serialize(Archive& ar, const unsigned int version)
{
    ar & currentLevel;
    ar & curPage;
    ar & soundOn;
    ar & completedLevels;
    ar & defaultLevels;
    if (version > 9)
    {
        ar & localization;
        serializeFlag(ar, checkUpdates);
        serializeFlag(ar, sendUsage);
        serializeFlag(ar, prefsSaved);
    }
    prevOptionsVersion = version;
}

template void C_Game::serialize(boost::archive::text_oarchive&, const unsigned int);
template void C_Game::serialize(boost::archive::text_iarchive&, const unsigned int);

void C_FileIO::loadGameOptions()
{
    const std::string path = appSuppPath + OPTIONS_FILE;
    std::string bytes, error;
    const C_ReadResult read = readFileBounded(path, C_FileLimit::OPTIONS, bytes, &error);
    if (read == C_ReadResult::TooLarge)
    {
        // No options file is that large: it is damaged, and kept for a look by hand.
        std::clog << "Error when deserializing options: " << error << std::endl;
        keepAside(path);
        return;
    }
    if (read != C_ReadResult::Ok)
    {
        std::clog << "Error loading options file...\n";
        if (read == C_ReadResult::NotRegular)
            std::clog << error << "\n";
        return;
    }
    try
    {
        C_BoundedInput in(bytes);
        boost::archive::text_iarchive archive(in);
        archive >> g_Game;
    }
    catch (const std::exception& e)
    {
        std::clog << "Error when deserializing options: " << e.what() << std::endl;
        // The file is written again at exit; the damaged one is kept beside it
        // so that whatever it still holds can be recovered by hand.
        keepAside(path);
    }
}

void C_FileIO::saveGameOptions()
{
    const std::string path = appSuppPath + OPTIONS_FILE;
    std::string error;
    bool archiveFailed = false;
    const bool ok = writeFileAtomically(
        path,
        [&](std::ostream& out) {
            try
            {
                boost::archive::text_oarchive archive(out);
                const C_Game& game = g_Game;
                archive << game;
            }
            catch (const std::exception& e)
            {
                std::clog << "Error when serializing options: " << e.what() << std::endl;
                archiveFailed = true;
                return false;
            }
            return true;
        },
        &error);
    if (!ok && !archiveFailed)
        std::clog << "Error saving options file...\n" << error << "\n";
}
