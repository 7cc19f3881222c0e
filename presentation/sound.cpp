/*
 * Decodes WAV files into mixer chunks, keeps them in one map keyed by path, and plays them by file
 * name. init opens the device and then runs loadSounds, which hands each WAV path it finds to
 * loadSound. The initialised flag guards loading, playing and cleanUp, so a call out of order
 * returns early. playSound builds its key from "sounds", the separator and the name, so stored
 * paths must have that same form.
 */
#include "presentation/sound.h"

#include <iostream>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "framework/coord.h"
#include "game/game.h"
#include "game/system.h"

namespace
{
// The spider's sound gets quieter copies that stand for spiders farther away;
// the spider picks one by its distance to the player.
struct SpiderCopy
{
    const char* name;
    int volume;
};
const SpiderCopy SPIDER_COPIES[] = {
    {"spider2.wav", 16}, {"spider3.wav", 10}, {"spider4.wav", 8}, {"spider5.wav", 6}};
const int SPIDER_VOLUME = 32;
const int DEFAULT_VOLUME = 64;

Mix_Chunk* decode(const std::string& path)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    // The 1 hands the open file to the mixer, which closes it whether or not decoding succeeds.
    return Mix_LoadWAV_RW(file, 1);
}
}

C_Sound::C_Sound() : sounds(11), initialised(false) {}

// The chunks belong to the mixer and are freed by cleanUp, which must run
// while the mixer is still open.
C_Sound::~C_Sound() {}

bool C_Sound::init()
{
    if (initialised)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        std::clog << "No audio device, playing without sound: " << SDL_GetError() << std::endl;
        return false;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) != 0)
    {
        std::clog << "No audio device, playing without sound: " << Mix_GetError() << std::endl;
        // Undoes the subsystem start above, so a failed init leaves nothing open and can be tried
        // again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Set before loading, because loadSound refuses to work while the flag is false.
    initialised = true;
    return loadSounds();
}

bool C_Sound::loadSounds()
{
    std::vector<std::string> paths = C_System::getFilesInDirectoryRecursive("sounds/", false);
    for (const std::string& path : paths)
        if (path.find(".wav") != std::string::npos)
            loadSound(path);
    return true;
}

bool C_Sound::loadSound(std::string path)
{
    if (!initialised)
        return false;
    // A new path enters the map with a null chunk. If decoding then fails the null entry stays,
    // and a later call for the same path may try again.
    Mix_Chunk*& slot = sounds[path];
    if (slot != nullptr)
    {
        std::clog << "Already have sound at " << path << "\n";
        return false;
    }
    Mix_Chunk* chunk = decode(path);
    if (chunk == nullptr)
    {
        std::cout << "Error loading sound with path" << path << std::endl;
        return false;
    }
    slot = chunk;
    Mix_VolumeChunk(chunk, DEFAULT_VOLUME);

    if (path.find("spider.wav") != std::string::npos)
    {
        Mix_VolumeChunk(chunk, SPIDER_VOLUME);
        for (const SpiderCopy& copy : SPIDER_COPIES)
        {
            // Volume is stored in the chunk, so each loudness needs its own decoded copy.
            Mix_Chunk* quieter = decode(path);
            if (quieter == nullptr)
                continue;
            Mix_VolumeChunk(quieter, copy.volume);
            Mix_Chunk*& copySlot = sounds["sounds" + getPathSep() + copy.name];
            // A real file of the same name loaded earlier would otherwise leak.
            if (copySlot != nullptr)
                Mix_FreeChunk(copySlot);
            copySlot = quieter;
        }
    }
    return true;
}

void C_Sound::playSound(std::string name)
{
    if (!initialised || !g_Game.soundEnabled())
        return;
    std::string key = "sounds" + getPathSep() + name;
    // An unknown name leaves a null entry behind, which loadSound still treats as free.
    Mix_Chunk* chunk = sounds[key];
    if (chunk == nullptr)
    {
        std::cout << "Error playing sound (not found): " << key << std::endl;
        return;
    }
    // Every channel busy: the sound is simply dropped.
    Mix_PlayChannel(-1, chunk, 0);
}

void C_Sound::cleanUp()
{
    if (!initialised)
        return;
    // Playback stops first, since the chunks freed below may still be sounding.
    Mix_HaltChannel(-1);
    for (auto& entry : sounds)
    {
        if (entry.second != nullptr)
            Mix_FreeChunk(entry.second);
        entry.second = nullptr;
    }
    sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised = false;
}

Mix_Chunk* C_Sound::getChunk(const std::string& key) const
{
    auto it = sounds.find(key);
    return it == sounds.end() ? nullptr : it->second;
}
