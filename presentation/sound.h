#pragma once

#include <string>
#include <unordered_map>

struct Mix_Chunk;

// The game's sound effects: every WAV file of the sounds folder, decoded once at
// start and played by file name. Until init has opened the audio device every
// call does nothing, so the game runs silently without one.
class C_Sound
{
public:
    C_Sound();
    ~C_Sound();
    C_Sound(const C_Sound&) = delete;
    C_Sound& operator=(const C_Sound&) = delete;

    // Opens the audio device and loads every sound. False (with one log line)
    // when there is no usable audio device; the bank then stays silent.
    bool init();
    bool loadSounds();
    bool loadSound(std::string path);
    void playSound(std::string name);
    void cleanUp();

    bool isInitialised() const { return initialised; }
    // The chunk stored under a full key such as "sounds/ice.wav", or null.
    // Unlike the lookups of playSound this never enters the key.
    Mix_Chunk* getChunk(const std::string& key) const;
    std::size_t size() const { return sounds.size(); }

private:
    std::unordered_map<std::string, Mix_Chunk*> sounds;
    bool initialised;
};
