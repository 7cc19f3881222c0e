// The sound bank over the dummy audio driver: what it loads, at which volumes,
// what it plays, and that it stays silent (and harmless) without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <boost/filesystem.hpp>

#include "game/game.h"
#include "presentation/sound.h"

namespace fs = boost::filesystem;

namespace
{
void put16(std::ofstream& out, std::uint16_t v)
{
    // The low byte goes first, as WAV files require, whatever the byte order of the machine.
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A short mono 16-bit PCM file: a second of a quiet square wave.
void writeWav(const fs::path& path)
{
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(path.string(), std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: 4 bytes for WAVE, 24 for the format
    // chunk, 8 for the data header, then two bytes a sample. For 22050 samples that is 36 + 44100
    // = 44136.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, the rate, bytes per second, 2 bytes per
    // sample frame and 16 bits per sample. These must agree with each other and with the samples
    // written below.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // The sign flips every 50 samples, a period of 100 or about 220 Hz. As signed 16-bit values
    // the two levels are 1024 and -1024.
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, (i / 50) % 2 ? 0x0400 : 0xfc00);
}

// A resource folder of its own with a sounds/ folder, made the working
// directory for the test (the bank reads "sounds/" relative to it).
class SoundBank : public testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // The old directory is kept before chdir so that TearDown can return to it.
        oldCwd = cwd;
        root = fs::temp_directory_path() / fs::unique_path("mirvok-sound-%%%%%%");
        // Creating the deepest folder also creates the root and sounds/ above it, and bump.wav
        // there shows whether subfolders are searched.
        fs::create_directories(root / "sounds" / "extra");
        writeWav(root / "sounds" / "spider.wav");
        writeWav(root / "sounds" / "ice.wav");
        writeWav(root / "sounds" / "extra" / "bump.wav");
        std::ofstream(root.string() + "/sounds/broken.wav") << "not a sound";
        std::ofstream(root.string() + "/sounds/readme.txt") << "ignored";
        ASSERT_EQ(chdir(root.c_str()), 0);
        g_Game.soundOn = true;
    }
    void TearDown() override
    {
        bank.cleanUp();
        g_Game.soundOn = true;
        // The process must leave the folder before it is removed, or later tests would start in a
        // directory that no longer exists.
        if (chdir(oldCwd.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << oldCwd;
        fs::remove_all(root);
    }
    int volume(const std::string& key)
    {
        Mix_Chunk* chunk = bank.getChunk(key);
        // Passing -1 to Mix_VolumeChunk asks for the volume without changing it. A missing chunk
        // gives -1, which no real volume (0 to 128) can equal.
        return chunk == nullptr ? -1 : Mix_VolumeChunk(chunk, -1);
    }

    C_Sound bank;
    fs::path root;
    std::string oldCwd;
};
}

TEST_F(SoundBank, LoadsEveryWaveWithItsVolumeAndDerivesTheNearerSpiders)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(bank.init());
    std::string out = testing::internal::GetCapturedStdout();

    // Only spider.wav exists on disk; spider2 to spider5 are made by the bank from it. Their
    // volumes are 32 divided by 2, 3, 4 and 5 with the remainder dropped: 16, 10, 8 and 6.
    struct
    {
        const char* key;
        int volume;
    } expected[] = {{"sounds/spider.wav", 32}, {"sounds/spider2.wav", 16}, {"sounds/spider3.wav", 10},
                    {"sounds/spider4.wav", 8}, {"sounds/spider5.wav", 6},  {"sounds/ice.wav", 64},
                    {"sounds/extra/bump.wav", 64}};
    for (const auto& e : expected)
        EXPECT_EQ(volume(e.key), e.volume) << e.key;

    // The damaged file is reported and left out; the text file is not a sound.
    EXPECT_NE(out.find("Error loading sound with pathsounds/broken.wav"), std::string::npos) << out;
    EXPECT_EQ(bank.getChunk("sounds/broken.wav"), nullptr);
    EXPECT_EQ(bank.getChunk("sounds/readme.txt"), nullptr);
}

TEST_F(SoundBank, ASecondLoadOfAPathKeepsTheFirst)
{
    ASSERT_TRUE(bank.init());
    // The pointer is kept to show that a refused second load leaves the very same chunk in place,
    // not an equal new one.
    Mix_Chunk* first = bank.getChunk("sounds/ice.wav");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bank.loadSound("sounds/ice.wav"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Already have sound at sounds/ice.wav"), std::string::npos) << err;
    EXPECT_EQ(bank.getChunk("sounds/ice.wav"), first);
}

TEST_F(SoundBank, PlaysByFileNameAndObeysTheSoundSwitch)
{
    ASSERT_TRUE(bank.init());
    // Every channel is stopped first so that Mix_Playing(-1), which counts all of them, starts
    // from zero.
    Mix_HaltChannel(-1);

    g_Game.soundOn = false;
    testing::internal::CaptureStdout();
    bank.playSound("ice.wav");
    // With sound off even an unknown name must print nothing; the same call further down, with
    // sound on, does report it.
    bank.playSound("missing.wav");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Mix_Playing(-1), 0);

    g_Game.soundOn = true;
    // The wave lasts a second, long enough to be still playing when the channels are counted here
    // and again after the missing file.
    bank.playSound("spider4.wav");
    EXPECT_EQ(Mix_Playing(-1), 1);

    testing::internal::CaptureStdout();
    bank.playSound("missing.wav");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error playing sound (not found): sounds/missing.wav\n");
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundBank, WithoutAnAudioDeviceTheGameGoesOnSilently)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    bool started = bank.init();
    std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_FALSE(started);
    EXPECT_FALSE(bank.isInitialised());
    EXPECT_NE(err.find("playing without sound"), std::string::npos) << err;
    // One newline means one message, so a missing device is reported once and not for every sound.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    testing::internal::CaptureStdout();
    // Sound is still switched on in the game here, so the silence comes from the bank not being
    // initialised.
    bank.playSound("ice.wav");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bank.size(), 0u);
    // Cleaning up must work without a successful init and more than once; TearDown makes it a
    // third time.
    bank.cleanUp();
    bank.cleanUp();
}
