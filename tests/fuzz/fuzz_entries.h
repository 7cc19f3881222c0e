// One entry per file the game reads from outside: each takes the bytes of such a
// file, hands them to the game's own reader the way the game does, and then uses
// what was read (plays on a loaded board, writes read records or options back and
// reads them again). The fuzz targets call them with generated input; the unit
// tests call them with the committed cases that once broke a reader.
//
// A fault shows as a crash: the sanitizers of the fuzz build, a failed check of
// the game, or abort() when a check of this file fails (for example options that
// read back different from what was written). A turn that never ends shows as a
// hang.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{
// The readers, by the name of their folder of cases.
struct Reader
{
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};
const std::vector<Reader>& readers();
// The reader of that name, or nullptr.
const Reader* findReader(const std::string& name);

// Once per process, before any entry: no window, no sound, no waiting, no
// message box, a private support folder (under $TMPDIR), the logs silenced
// unless MIRVOK_FUZZ_VERBOSE is set. The working folder becomes the resource
// folder, as at a start of the game.
void setUp();

// A level text: loaded onto the played board, then a few moves drawn from the
// input's bytes are played on it.
void levelText(const std::uint8_t* data, std::size_t size);
// A saved game: read as the game loads one, then a few moves are played.
void savedGame(const std::uint8_t* data, std::size_t size);
// The options file: read at start; what was read is written and read back and
// must come back the same.
void optionsFile(const std::uint8_t* data, std::size_t size);
// The "solution" file of stored play records: read at start; the records read
// are written back and must read back the same.
void recordFile(const std::uint8_t* data, std::size_t size);
// A solution file chosen to be replayed: a level text and a line of moves.
void replayFile(const std::uint8_t* data, std::size_t size);

// Writes a few well-formed files of the kind a reader takes (saved games of the
// shipped levels, options, record files) into folder, for the fuzzers to start
// from. Level texts and replays come from the shipped data itself.
void writeSeeds(const std::string& reader, const std::string& folder);
} // namespace fuzz
