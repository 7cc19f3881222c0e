// The player's files on disk: read whole and bounded, written so that a crash, a
// kill, a full disk or a failed archive never leaves half a file behind, a
// damaged file kept aside instead of being written over, and one lock for files
// that several running games share.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// The largest file of each kind the game reads, far above anything it writes or
// ships (a saved game of a full board is well under 1 MB, a level file a few KB,
// the options a few KB, a play record a few KB). Anything larger is damaged or
// hostile and is refused before a byte of it is parsed.
namespace C_FileLimit
{
const std::size_t OPTIONS = 1u << 20;     // 1 MB
const std::size_t SAVED_GAME = 16u << 20; // 16 MB
const std::size_t RECORDS = 8u << 20;     // 8 MB, some thousands of records
const std::size_t LEVEL = 1u << 20;       // 1 MB
const std::size_t REPLAY = 4u << 20;      // 4 MB: a level and a very long move line
} // namespace C_FileLimit

enum class C_ReadResult
{
    Ok,
    Missing,    // there is no such file
    NotRegular, // a folder, a pipe, a device...: never opened for reading
    TooLarge,   // larger than the limit of its kind
    Failed      // it exists but cannot be read
};

// Reads a plain file whole into bytes, at most limit bytes. A pipe or a device is
// refused before it is opened (and checked again on the opened file, so nothing
// swapped in between can block the game). error (if given) says why it failed.
C_ReadResult readFileBounded(const std::string& path, std::size_t limit, std::string& bytes,
                             std::string* error = nullptr);

// Calls write with a stream; when it returns true, what it wrote replaces path:
// written to a temporary file of this process in the same folder, flushed to
// the disk, renamed over path, and the folder flushed too. On any failure the
// temporary file is removed, path is left as it was and the result is false;
// error (if given) receives the reason. A test of crashes can set the
// environment variable MIRVOK_WRITE_DELAY_MS to hold every write that long in
// its middle and again before the rename, so that a kill lands inside a write.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error = nullptr);

// Writes all of data to the file descriptor fd (going on after short writes and
// interruptions). False when it could not.
bool writeAllTo(int fd, const char* data, std::size_t size);

// Moves a damaged file out of the way under the first free name among
// path + ".bad", ".bad.1", ".bad.2" ...; an earlier one is never replaced.
// Returns the new name, or "" when the file could not be moved.
std::string keepAside(const std::string& path);

// Removes the temporary files that a killed run left in dir: only names this
// module makes for the files the game keeps there ("options", "solution",
// "level" + n), and only when the process that made one has ended or the file is
// older than a few minutes. Returns the number removed.
int removeStaleTempFiles(const std::string& dir);

// Holds an exclusive lock on path (a lock file, created when missing) while it
// lives, against other running games and other threads of this one.
class C_FileLock
{
public:
    explicit C_FileLock(const std::string& path);
    ~C_FileLock();
    C_FileLock(const C_FileLock&) = delete;
    C_FileLock& operator=(const C_FileLock&) = delete;
    // False when the lock file could not be made (a read-only folder): the
    // threads of this game still take turns, other games are not kept out.
    bool held() const { return fd >= 0; }

private:
    int fd;
};

// The steps of writeFileAtomically, for the tests that make one of them fail.
enum class C_WriteStep
{
    None,
    Create,
    Write,
    Flush,
    Rename,
    FlushFolder
};
void failWriteStepForTests(C_WriteStep step);
