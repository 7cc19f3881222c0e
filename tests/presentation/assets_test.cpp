// The game's pictures and sounds: every file the generators write (listed in
// tools/art/manifest.txt) must load with the same libraries the game uses and
// have the grid its readers cut it into; every picture or sound name written
// in the game's sources must exist; previews need their 8-pixel twins; the
// localised pictures must exist in every language.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = MIRVOK_SOURCE_DIR;
const fs::path kData = kRoot / "data";

struct Entry {
    std::string path;  // relative to data/
    int cols = 1, rows = 1, cellW = 0, cellH = 0;
    std::string kind;
};

struct Manifest {
    std::map<std::string, Entry> images;
    std::vector<std::string> sounds;
};

const Manifest& manifest()
{
    static Manifest m = [] {
        Manifest out;
        std::ifstream in(kRoot / "tools" / "art" / "manifest.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream ls(line);
            Entry e;
            ls >> e.path;
            if (e.path.rfind("sounds/", 0) == 0) {
                out.sounds.push_back(e.path);
                continue;
            }
            ls >> e.cols >> e.rows >> e.cellW >> e.cellH >> e.kind;
            out.images[e.path] = e;
        }
        return out;
    }();
    return m;
}

struct Size {
    int w = 0, h = 0, bytesPerPixel = 0;
    bool ok = false;
};

// Loads a picture the way the renderer does and reports what it found.
Size loadImage(const fs::path& p)
{
    Size s;
    SDL_Surface* surface = IMG_Load(p.string().c_str());
    if (surface == nullptr)
        return s;
    s.w = surface->w;
    s.h = surface->h;
    s.bytesPerPixel = surface->format->BytesPerPixel;
    s.ok = true;
    SDL_FreeSurface(surface);
    return s;
}

Size imageSize(const std::string& rel)  // rel under data/images/
{
    static std::map<std::string, Size> cache;
    auto it = cache.find(rel);
    if (it != cache.end())
        return it->second;
    Size s = loadImage(kData / "images" / rel);
    cache[rel] = s;
    return s;
}

// Lowest alpha of a picture (255 for an opaque one).
int minAlpha(const std::string& rel)
{
    SDL_Surface* loaded = IMG_Load((kData / "images" / rel).string().c_str());
    if (loaded == nullptr)
        return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr)
        return -1;
    int lowest = 255;
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            lowest = std::min<int>(lowest, px[y * s->pitch + x * 4 + 3]);
    SDL_FreeSurface(s);
    return lowest;
}

bool exists(const std::string& rel) { return fs::is_regular_file(kData / rel); }

class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

}  // namespace

TEST_F(AssetsTest, ManifestListsPicturesAndSounds)
{
    ASSERT_GT(manifest().images.size(), 200u) << "tools/art/manifest.txt missing or short";
    ASSERT_GE(manifest().sounds.size(), 41u);
}

TEST_F(AssetsTest, EveryPictureLoadsAsTrueColourWithItsGrid)
{
    for (const auto& [path, e] : manifest().images) {
        ASSERT_EQ(path.rfind("images/", 0), 0u) << path;
        Size s = imageSize(path.substr(7));
        ASSERT_TRUE(s.ok) << path << ": " << IMG_GetError();
        // The renderer uploads 3- and 4-byte pixels only; anything else logs a warning.
        EXPECT_TRUE(s.bytesPerPixel == 3 || s.bytesPerPixel == 4) << path;
        EXPECT_EQ(s.w, e.cols * e.cellW) << path;
        EXPECT_EQ(s.h, e.rows * e.cellH) << path;
    }
}

TEST_F(AssetsTest, NothingUnlistedInTheResourceFolders)
{
    // A stray picture would be loaded at start; a stray sound played by nobody.
    std::set<std::string> listed;
    for (const auto& [path, e] : manifest().images)
        listed.insert(path);
    for (const auto& s : manifest().sounds)
        listed.insert(s);
    for (const char* dir : {"images", "sounds"})
        for (const auto& f : fs::recursive_directory_iterator(kData / dir)) {
            if (!f.is_regular_file())
                continue;
            std::string rel = fs::relative(f.path(), kData).generic_string();
            if (rel == "images/FONT-LICENCE.txt")
                continue;
            EXPECT_TRUE(listed.count(rel)) << rel << " is not made by tools/art";
        }
}

// The grids the pieces' drawing code cuts each sheet into at 32 pixels: at
// least this many columns and rows.
struct Grid {
    const char* name;
    int cols, rows;
};
const Grid kTileGrids[] = {
    {"tiles/player.png", 2, 1},      {"tiles/block.png", 5, 4},        {"tiles/pushblock.png", 2, 1},
    {"tiles/slantedwalls.png", 2, 7}, {"tiles/slantedwalls_corners.png", 2, 2},
    {"tiles/ball.png", 1, 1},        {"tiles/balloon.png", 4, 1},      {"tiles/chest.png", 3, 1},
    {"tiles/stairs.png", 1, 1},      {"tiles/goal.png", 1, 1},         {"tiles/pickaxe.png", 1, 1},
    {"tiles/fire.png", 2, 1},        {"tiles/hole.png", 1, 1},         {"tiles/ice.png", 4, 2},
    {"tiles/spider.png", 4, 2},      {"tiles/spike.png", 4, 2},        {"tiles/hand.png", 2, 1},
    {"tiles/hawk.png", 4, 1},        {"tiles/evilblock.png", 2, 1},    {"tiles/seamonster.png", 4, 4},
    {"tiles/turret.png", 2, 1},      {"tiles/fireball.png", 2, 4},     {"tiles/arrows.png", 2, 2},
    {"tiles/slantedarrows.png", 4, 2}, {"tiles/arrowpassages.png", 3, 1}, {"tiles/lever.png", 2, 1},
    {"tiles/plate.png", 1, 1},       {"tiles/pushbutton.png", 4, 2},   {"tiles/door.png", 2, 2},
    {"tiles/beamdoor.png", 2, 2},    {"tiles/drawbridge.png", 5, 2},   {"tiles/fence.png", 3, 1},
    {"tiles/generator.png", 4, 2},   {"tiles/generator2.png", 3, 2},   {"tiles/laser.png", 2, 2},
    {"tiles/beam.png", 2, 2},        {"tiles/slantedlasers.png", 2, 2}, {"tiles/sea.png", 4, 3},
    {"tiles/whirlpool.png", 3, 1},   {"tiles/raft.png", 1, 1},         {"tiles/conveyor.png", 4, 8},
    {"tiles/fastforward.png", 4, 2}, {"tiles/cart.png", 4, 2},         {"tiles/crane.png", 1, 1},
    {"tiles/gravityshifts.png", 2, 3}, {"tiles/onewaydoors.png", 2, 4}, {"tiles/fallfloor.png", 4, 1},
    {"tiles/error.png", 1, 1},
    // strips with their frame counts; the last three are also drawn as tiles
    {"animations/blockdestroyed.png", 4, 1}, {"animations/icypbdissolving.png", 5, 1},
    {"animations/icypbhole.png", 6, 1},    {"animations/ballhole.png", 4, 1},
    {"animations/fallfloorball.png", 4, 1}, {"animations/balloonpop.png", 3, 1},
    {"animations/spiderelectrocution.png", 6, 1}, {"animations/meltingice.png", 4, 1},
    {"animations/fireballwall.png", 4, 1}, {"animations/select.png", 2, 1},
    {"animations/door.png", 4, 2},         {"animations/raftwhirlpool.png", 5, 1},
    {"animations/carthole.png", 4, 1},     {"animations/owlstairs.png", 4, 1},
    {"animations/turretrecharging.png", 4, 1}, {"animations/sleepyowl.png", 4, 1},
    // deaths of one cell
    {"animations/fallfloordeath.png", 5, 1}, {"animations/seadeath.png", 5, 1},
    {"animations/whirlpooldeath.png", 5, 1}, {"animations/firedeath.png", 4, 1},
    {"animations/holedeath.png", 4, 1},    {"animations/laserdeath.png", 4, 1},
    {"animations/electricdeath.png", 4, 1}, {"animations/spiderdeath.png", 8, 1},
    {"animations/hawkdeath.png", 7, 1},    {"animations/seamonsterdeath.png", 11, 1},
    {"animations/colddeath.png", 4, 1},
};
const char* const kPreviewStrips[] = {"animations/owlstairs.png", "animations/turretrecharging.png",
                                      "animations/sleepyowl.png"};

TEST_F(AssetsTest, SheetsHaveTheCellsTheirReadersUse)
{
    for (const Grid& g : kTileGrids) {
        Size s = imageSize(std::string("images32/") + g.name);
        ASSERT_TRUE(s.ok) << g.name;
        EXPECT_GE(s.w, g.cols * 32) << g.name;
        EXPECT_GE(s.h, g.rows * 32) << g.name;
        EXPECT_EQ(s.w % 32, 0) << g.name;
        EXPECT_EQ(s.h % 32, 0) << g.name;
    }
    // The pressure plate's wires: four 48-pixel frames, offset 48 apart.
    Size plate = imageSize("images32/animations/plate.png");
    EXPECT_EQ(plate.w, 192);
    EXPECT_EQ(plate.h, 48);
}

TEST_F(AssetsTest, TwoCellDeathsStackSideStripsDownAndUprightStripsAcross)
{
    // 64 x 32 frames are read downwards, 32 x 64 frames across; four frames each.
    for (const char* side : {"balldeathright", "balldeathleft", "arrowdeathright", "arrowdeathleft"}) {
        Size s = imageSize(std::string("images32/animations/") + side + ".png");
        EXPECT_EQ(s.w, 64) << side;
        EXPECT_EQ(s.h, 128) << side;
    }
    for (const char* upright : {"balldeathdown", "balldeathup", "arrowdeathdown", "arrowdeathup"}) {
        Size s = imageSize(std::string("images32/animations/") + upright + ".png");
        EXPECT_EQ(s.w, 128) << upright;
        EXPECT_EQ(s.h, 64) << upright;
    }
}

TEST_F(AssetsTest, EveryPreviewedPictureHasItsEightPixelTwin)
{
    // Previews draw from images8 without any fallback, so each picture a
    // piece draws needs a twin with the same grid at a quarter of the size.
    std::vector<std::string> drawn;
    for (const auto& f : fs::directory_iterator(kData / "images" / "images32" / "tiles"))
        drawn.push_back("tiles/" + f.path().filename().string());
    for (const char* s : kPreviewStrips)
        drawn.push_back(s);
    for (const std::string& name : drawn) {
        if (name == "tiles/slantedwalls_corners.png" || name == "tiles/error.png")
            continue;  // corners are drawn at 32 pixels only; the error picture stands in at 32
        Size big = imageSize("images32/" + name), small = imageSize("images8/" + name);
        ASSERT_TRUE(small.ok) << "images8/" << name;
        if (name == "tiles/conveyor.png") {
            // belts in a preview read row 0 (horizontal) or row 1 (vertical) of column 0
            EXPECT_GE(small.w, 8);
            EXPECT_GE(small.h, 16);
            continue;
        }
        EXPECT_EQ(small.w * 4, big.w) << name;
        EXPECT_EQ(small.h * 4, big.h) << name;
    }
}

TEST_F(AssetsTest, TilesetsReplaceDefaultsWithPicturesOfTheSameGrid)
{
    for (const char* ts : {"images32_winter", "images32_halloween", "images32_cave"}) {
        fs::path dir = kData / "images" / ts;
        ASSERT_TRUE(fs::is_directory(dir)) << ts;
        int count = 0;
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            if (!f.is_regular_file())
                continue;
            std::string inner = fs::relative(f.path(), dir).generic_string();
            Size mine = imageSize(std::string(ts) + "/" + inner), base = imageSize("images32/" + inner);
            ASSERT_TRUE(base.ok) << ts << "/" << inner << " replaces nothing";
            EXPECT_EQ(mine.w, base.w) << ts << "/" << inner;
            EXPECT_EQ(mine.h, base.h) << ts << "/" << inner;
            ++count;
        }
        EXPECT_GE(count, 3) << ts << " should change a visible set of pictures";
    }
    // Obsidian takes its row from 0..3 in halloween, its joins are row 1.
    Size hb = imageSize("images32_halloween/tiles/block.png");
    EXPECT_GE(hb.w, 5 * 32);
    EXPECT_GE(hb.h, 4 * 32);
}

TEST_F(AssetsTest, LocalisedPicturesExistInEveryLanguage)
{
    const fs::path screens = kData / "images" / "images32" / "screens";
    std::set<std::string> en, fr;
    for (const auto& f : fs::directory_iterator(screens / "en"))
        en.insert(f.path().filename().string());
    for (const auto& f : fs::directory_iterator(screens / "fr"))
        fr.insert(f.path().filename().string());
    EXPECT_EQ(en, fr);
    for (const char* key : {"cantsave", "gamesaved", "gameloaded", "cantload", "nosavefile", "pickaxe",
                            "pressspace"})
        for (const char* lang : {"en", "fr"}) {
            Size s = imageSize(std::string("images32/misc/") + lang + "/" + key + ".png");
            ASSERT_TRUE(s.ok) << lang << "/" << key;
            // the message strip is 34 pixels high, the picture sits 2 below its top
            EXPECT_LE(s.h, 32) << lang << "/" << key;
            EXPECT_LE(s.w, 1024) << lang << "/" << key;
        }
    EXPECT_TRUE(exists("images/images32/misc/message_border.png"));
}

struct ButtonCase {
    const char* stem;
    bool localised;
    bool offLooks;
};
const ButtonCase kButtons[] = {
    {"menu_play", true, false},     {"menu_levelselect", true, false}, {"menu_controls", true, false},
    {"menu_quit", true, false},     {"menu_sound", false, true},       {"menu_en", false, true},
    {"menu_fr", false, true},       {"menu_prefs", false, false},      {"gamecenter", false, false},
    {"menu_back", true, false},     {"arrow_left", false, false},      {"arrow_right", false, false},
    {"menu_user", true, true},      {"menu_default", true, true},      {"menu_yesno", true, true},
    {"menu_submit", true, false},   {"menu_continue", true, false},    {"menu_restart", true, false},
    {"menu_mainmenu", true, false}, {"menu_mainmenu2", true, false},   {"levelframe1", false, false},
    {"levelframe2", false, false},  {"levelframe3", false, false},     {"levelframe4", false, false},
};

TEST_F(AssetsTest, ButtonsHaveEveryLookAtOneSize)
{
    for (const ButtonCase& b : kButtons) {
        std::vector<std::string> looks = {"", "_hover"};
        if (std::string(b.stem).rfind("levelframe", 0) != 0)
            looks.push_back("_inactive");
        if (b.offLooks) {
            looks.push_back("_off");
            looks.push_back("_off_hover");
        }
        for (const char* lang : {"en", "fr"}) {
            std::string dir = std::string("images32/screens/") + (b.localised ? std::string(lang) + "/" : "");
            Size plain = imageSize(dir + b.stem + ".png");
            ASSERT_TRUE(plain.ok) << dir << b.stem;
            for (const std::string& look : looks) {
                Size s = imageSize(dir + b.stem + look + ".png");
                ASSERT_TRUE(s.ok) << dir << b.stem << look;
                EXPECT_EQ(s.w, plain.w) << dir << b.stem << look;
                EXPECT_EQ(s.h, plain.h) << dir << b.stem << look;
            }
            if (!b.localised)
                break;
        }
    }
}

TEST_F(AssetsTest, ScreenPicturesFitWhereTheScreensPlaceThem)
{
    for (const char* bg : {"menubg", "levelselect", "gameover", "endscreen", "welcome"}) {
        Size s = imageSize(std::string("images32/screens/") + bg + ".png");
        EXPECT_EQ(s.w, 1024) << bg;
        EXPECT_EQ(s.h, 768) << bg;
    }
    // Backgrounds drawn over a level or a saved frame must let it show through;
    // the menu background is the floor under the menu board.
    EXPECT_LT(minAlpha("images32/screens/gameover.png"), 255);
    EXPECT_LT(minAlpha("images32/screens/endscreen.png"), 255);
    EXPECT_LT(minAlpha("images32/screens/welcome.png"), 255);
    EXPECT_EQ(minAlpha("images32/screens/menubg.png"), 255);
    for (const char* lang : {"en", "fr"}) {
        std::string dir = std::string("images32/screens/") + lang + "/";
        // The preferences overlay lies over its buttons: it must be see-through there.
        EXPECT_EQ(minAlpha(dir + "prefsscr.png"), 0) << lang;
        EXPECT_LE(imageSize(dir + "controls.png").h, 768 - 371 - 120) << lang;
        // The level-set tabs at y 730 and 763 (the lower one bottom-aligned) must not overlap.
        int hu = imageSize(dir + "menu_user.png").h, hd = imageSize(dir + "menu_default.png").h;
        EXPECT_LE(730 + hu, 763 - hd) << lang;
        for (const char* pic : {"levelselect", "gameover", "congrats", "menu_welcome", "menu_credits",
                                "menu_credits_new", "controls", "prefsscr"})
            EXPECT_TRUE(imageSize(dir + pic + ".png").ok) << dir << pic;
    }
    // The language tabs at y 0 and 20 must not overlap either.
    EXPECT_LE(imageSize("images32/screens/menu_en.png").h, 20);
    // A level frame surrounds the 256 x 192 preview drawn at (x - 129, y + 15).
    Size frame = imageSize("images32/screens/levelframe1.png");
    EXPECT_GE(frame.w / 2, 129);
    EXPECT_GE(frame.w - frame.w / 2, 256 - 129);
    EXPECT_GE(frame.h, 15 + 192);
    EXPECT_TRUE(imageSize("images32/screens/checkmark.png").ok);
}

namespace {

// String literals naming a picture or sound in the game's own sources.
std::set<std::string> namesInSources(const std::string& ext)
{
    std::set<std::string> out;
    const std::regex lit("\"([A-Za-z0-9_/]+\\." + ext + ")\"");
    for (const char* dir : {"framework", "entities", "game", "presentation"}) {
        if (!fs::is_directory(kRoot / dir))
            continue;
        for (const auto& f : fs::recursive_directory_iterator(kRoot / dir)) {
            if (!f.is_regular_file())
                continue;
            std::string e = f.path().extension().string();
            if (e != ".cpp" && e != ".h")
                continue;
            std::ifstream in(f.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), lit), end; it != end; ++it) {
                std::string name = (*it)[1];
                // suffixes glued to a computed stem ("_hover.png") are not names
                if (name[0] == '_' || name[0] == '.')
                    continue;
                out.insert(name);
            }
        }
    }
    return out;
}

}  // namespace

TEST_F(AssetsTest, EveryPictureNamedInTheCodeExists)
{
    // Pictures are named relative to images32, or by screens relative to
    // "screens/" (possibly under a language), or by deaths relative to "animations/".
    const std::vector<std::string> prefixes = {"images32/",
                                               "images32/animations/",
                                               "images32/screens/",
                                               "images32/screens/en/",
                                               "images32/misc/en/",
                                               ""};
    for (const std::string& name : namesInSources("png")) {
        if (std::regex_match(name, std::regex("level[0-9]+\\.png")))
            continue;  // the level buttons' own picture is never drawn
        bool found = false;
        for (const std::string& p : prefixes)
            if (exists("images/" + p + name) || exists(p + name))
                found = true;
        EXPECT_TRUE(found) << "no picture for \"" << name << "\"";
    }
}

TEST_F(AssetsTest, EverySoundNamedInTheCodeExists)
{
    for (const std::string& name : namesInSources("wav")) {
        std::string base = name.substr(name.rfind('/') + 1);
        if (std::regex_match(base, std::regex("spider[2-5]\\.wav")))
            continue;  // the sound bank makes these from spider.wav
        EXPECT_TRUE(exists("sounds/" + base)) << "no sound for \"" << name << "\"";
    }
    // The sounds the pieces play, whether or not their code has landed yet.
    for (const char* s :
         {"death", "spider", "arrowmoved", "ballmoved", "bump", "floorweight", "ice", "allchests", "chest",
          "leveldone", "lever", "pickaxeblock", "pickaxeobsidian", "electricity", "gravityshift", "hole", "push",
          "ball", "balloonmoved", "pushbutton0", "pushbutton1", "pushbutton2", "pushbutton3", "pushbutton4",
          "spikemove", "blocksees", "handsees", "hawksees", "seamonstersees", "turret", "fireballwall",
          "arrowshoot", "arrowend", "balloonpop", "plate", "door", "spiderelectrocution", "whirlpool",
          "conveyortoggle", "fastforward", "floorbreaking"})
        EXPECT_TRUE(exists(std::string("sounds/") + s + ".wav")) << s;
    for (int i = 2; i <= 5; ++i)
        EXPECT_FALSE(exists("sounds/spider" + std::to_string(i) + ".wav")) << "made by the sound bank";
}

TEST_F(AssetsTest, SoundsAreShortQuietMonoWavesTheMixerLoads)
{
    // Opened and closed here, so that later tests find the audio system as they left it.
    bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    bool audio = subsystem && Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) == 0;
    for (const std::string& rel : manifest().sounds) {
        std::ifstream in(kData / rel, std::ios::binary);
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(b.size(), 44u) << rel;
        auto u16 = [&](size_t i) { return b[i] | (b[i + 1] << 8); };
        auto u32 = [&](size_t i) { return u16(i) | (u16(i + 2) << 16); };
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << rel;
        EXPECT_EQ(u16(20), 1) << rel << ": PCM";
        EXPECT_EQ(u16(22), 1) << rel << ": mono";
        EXPECT_EQ(u16(34), 16) << rel << ": 16-bit";
        unsigned rate = u32(24), bytes = u32(40);
        double seconds = double(bytes) / 2 / rate;
        EXPECT_GE(seconds, 0.05) << rel;
        EXPECT_LE(seconds, 1.5) << rel;
        int peak = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(int16_t(u16(i))));
        EXPECT_GT(peak, 3000) << rel << " is silent";
        EXPECT_LT(peak, 26000) << rel << " is too loud";
        if (audio) {
            Mix_Chunk* c = Mix_LoadWAV((kData / rel).string().c_str());
            EXPECT_NE(c, nullptr) << rel << ": " << Mix_GetError();
            if (c != nullptr)
                Mix_FreeChunk(c);
        }
    }
    if (audio)
        Mix_CloseAudio();
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
