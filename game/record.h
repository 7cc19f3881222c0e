// Play records: one finished attempt at a level (layout, moves, time, outcome),
// the lock-free queue that holds records waiting to be written or re-sent, the
// scrambling of the moves in the "solution" file, and that file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class C_LevelRecord
{
public:
    // The archive fills every member; the name marks a record nobody built.
    C_LevelRecord();
    // Copies the arguments, then marks the name: "*" for a wide layout (first
    // row longer than 35 characters), another "*" when there is an author, so
    // that the upload body reads as a level header and author line.
    C_LevelRecord(std::uint32_t level, bool userLevel, const std::string& name,
                  const std::string& author, const std::string& levelData,
                  const std::string& solution, bool completed, long double seconds);

    std::uint32_t getLevel() const { return level; }
    bool isUserLevel() const { return userLevel; }
    bool isCompleted() const { return completed; }
    bool isEmpty() const { return solution.empty(); }

    // Rotate the letters of the move string (blanks and line feeds stay).
    void encrypt();
    void decrypt();

    // name, author, layout, moves and seconds, one per line: a solution file.
    std::string getPostData() const;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

    // The same attempt: every archived member alike (the seconds as far as the
    // file keeps them). How a confirmed upload finds its record in the file.
    bool sameAttempt(const C_LevelRecord& other) const;

    std::uint32_t level;
    bool userLevel;
    std::string name;
    std::string author;
    std::string levelData;
    std::string solution;
    long double seconds;
    bool completed;
    // Not archived: the record is in the "solution" file already, so a failed
    // upload of it needs no second copy there.
    bool stored = false;
};

// Multi-producer queue of records: the main thread, upload threads and the
// start-up sender push; only the main thread pops. Pushing never refuses while
// memory lasts (nodes beyond the reserve are allocated on demand).
class C_SaveQueue
{
public:
    explicit C_SaveQueue(std::size_t reserved = 100);
    // The nodes are deliberately left alive: an upload thread that fails late
    // may still push while the program's statics are being torn down.
    ~C_SaveQueue();
    C_SaveQueue(const C_SaveQueue&) = delete;
    C_SaveQueue& operator=(const C_SaveQueue&) = delete;

    void push(const C_LevelRecord& record);
    // Every queued record in pop order; the queue is empty afterwards.
    std::vector<C_LevelRecord> popAll();

private:
    struct Impl;
    Impl* impl;
};

// The "solution" file: a text archive of a list of records, moves scrambled. It
// holds every record not yet confirmed as sent; every change is made under a
// lock ("solution.lock" beside it) by re-reading the file, so games running at
// once keep each other's records, and written to a temporary file that
// replaces the old one only once it is whole on the disk.

// Replaces the file with the list. False (after its log line) when nothing was written.
bool saveUsageFile(const std::string& path, std::vector<C_LevelRecord> records);

// Every record of the file, moves unscrambled and marked stored; the file stays
// as it is. A missing file gives none. A damaged or oversized file is kept aside
// (".bad") and the records read whole from it are written to a fresh file.
std::vector<C_LevelRecord> loadUsageFile(const std::string& path);

// Adds the records at the end of the file. False when they could not be written.
bool addToUsageFile(const std::string& path, const std::vector<C_LevelRecord>& records);

// Takes the first record of the same attempt out of the file (its upload was
// confirmed). False when the file could not be written.
bool removeFromUsageFile(const std::string& path, const C_LevelRecord& record);

// How the replay of a solution file ended.
struct C_ReplayResult
{
    enum Outcome
    {
        NotFound,  // the file could not be opened
        NoPlayer,  // the board has no player: no move was made
        Completed, // the moves completed the level
        Died,      // the player died; moves holds the moves made up to then
        Stopped,   // Escape or a quit request stopped it between two moves
        Unfinished // every move was made and the level is not complete
    };
    Outcome outcome = NotFound;
    std::string moves; // the moves that were made (blocked steps left out)
};

// Loads a solution file (a level file followed by a line of moves) onto the
// played board and replays the moves one by one as the arrow keys would.
C_ReplayResult replaySolution(const std::string& path);

// The moves of a solution file's text: the last line after the level's header,
// author line and rows that is made only of "U", "D", "L", "R" and blanks and
// starts with a letter. "" when there is none (a level row is never taken for
// moves).
std::string solutionMoves(const std::string& text);
