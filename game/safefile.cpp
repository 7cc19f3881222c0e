#include "game/safefile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
// What a temporary file's name adds to the name of the file it will replace:
// ".new-" + the writing process's id + "-" + a number of its own.
const char* const TEMP_MARK = ".new-";
// A temporary file this old is left over whatever its process id says (the id
// may have been given to another process since): a write takes milliseconds.
const long STALE_SECONDS = 10 * 60;

std::atomic<unsigned> tempCounter(0);
std::atomic<int> failingStep(static_cast<int>(C_WriteStep::None));

bool failing(C_WriteStep step)
{
    return failingStep.load() == static_cast<int>(step);
}

std::string reason(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A developer's test of crashes can slow every write down (MIRVOK_WRITE_DELAY_MS)
// so that a kill lands in the middle of one.
void slowDown()
{
    const char* value = std::getenv("MIRVOK_WRITE_DELAY_MS");
    if (value == nullptr)
        return;
    const long ms = std::strtol(value, nullptr, 10);
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10000L)));
}

// Writes bytes to temp (a new file), flushes it to the disk and closes it.
bool writeTemp(const std::string& temp, const std::string& bytes, std::string& error)
{
    const int fd = failing(C_WriteStep::Create) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = reason("cannot create " + temp);
        return false;
    }
    const std::size_t half = bytes.size() / 2;
    bool ok = !failing(C_WriteStep::Write) && writeAllTo(fd, bytes.data(), half);
    if (ok)
    {
        slowDown();
        ok = writeAllTo(fd, bytes.data() + half, bytes.size() - half);
    }
    if (!ok)
        error = reason("cannot write " + temp);
    else if (failing(C_WriteStep::Flush) || ::fsync(fd) != 0)
    {
        error = reason("cannot flush " + temp + " to the disk");
        ok = false;
    }
    if (::close(fd) != 0 && ok)
    {
        error = reason("cannot write " + temp);
        ok = false;
    }
    return ok;
}

bool syncFolder(const std::string& folder)
{
    if (failing(C_WriteStep::FlushFolder))
        return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool allDigits(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The files the game keeps in its own folders; a temporary file of any other
// name is not ours and is never touched.
bool isOurFileName(const std::string& name)
{
    return name == "options" || name == "solution" || (name.compare(0, 5, "level") == 0 && allDigits(name.substr(5)));
}

// "options.new-1234-7" → process 1234; false for every name that is not one of ours.
bool tempFileProcess(const std::string& name, long& pid)
{
    const std::string::size_type mark = name.rfind(TEMP_MARK);
    if (mark == std::string::npos || !isOurFileName(name.substr(0, mark)))
        return false;
    const std::string rest = name.substr(mark + std::strlen(TEMP_MARK));
    const std::string::size_type dash = rest.find('-');
    if (dash == std::string::npos || dash > 10 || !allDigits(rest.substr(0, dash)) ||
        !allDigits(rest.substr(dash + 1)))
        return false;
    pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    return true;
}

bool processGone(long pid)
{
    if (pid <= 0)
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::mutex& lockMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

bool writeAllTo(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

C_ReadResult readFileBounded(const std::string& path, std::size_t limit, std::string& bytes, std::string* error)
{
    bytes.clear();
    std::string why;
    C_ReadResult result = C_ReadResult::Ok;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
    {
        result = (errno == ENOENT || errno == ENOTDIR) ? C_ReadResult::Missing : C_ReadResult::Failed;
        why = reason(path);
    }
    else if (!S_ISREG(st.st_mode))
    {
        result = C_ReadResult::NotRegular;
        why = path + " is not a plain file";
    }
    else
    {
        // Non-blocking, so that a pipe put in its place since the look above
        // cannot hold the open; the opened file is looked at again.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
        {
            result = errno == ENOENT ? C_ReadResult::Missing : C_ReadResult::Failed;
            why = reason(path);
        }
        else
        {
            if (::fstat(fd, &st) != 0)
            {
                result = C_ReadResult::Failed;
                why = reason(path);
            }
            else if (!S_ISREG(st.st_mode))
            {
                result = C_ReadResult::NotRegular;
                why = path + " is not a plain file";
            }
            else if (static_cast<unsigned long long>(st.st_size) > limit)
                result = C_ReadResult::TooLarge;
            else
            {
                bytes.reserve(static_cast<std::size_t>(st.st_size));
                char buffer[65536];
                for (;;)
                {
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0)
                    {
                        result = C_ReadResult::Failed;
                        why = reason(path);
                        break;
                    }
                    if (n == 0)
                        break;
                    // The file may have grown since it was looked at.
                    if (bytes.size() + static_cast<std::size_t>(n) > limit)
                    {
                        result = C_ReadResult::TooLarge;
                        break;
                    }
                    bytes.append(buffer, static_cast<std::size_t>(n));
                }
            }
            ::close(fd);
        }
    }
    if (result == C_ReadResult::TooLarge)
        why = path + " is larger than " + std::to_string(limit) + " bytes";
    if (result != C_ReadResult::Ok)
    {
        bytes.clear();
        bytes.shrink_to_fit();
        if (error != nullptr)
            *error = why;
    }
    return result;
}

bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error)
{
    std::ostringstream content;
    if (!write(content) || !content)
    {
        if (error != nullptr && error->empty())
            *error = "nothing written";
        return false;
    }
    const std::string temp =
        path + TEMP_MARK + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++tempCounter);
    std::string why;
    bool ok = writeTemp(temp, content.str(), why);
    if (ok)
    {
        slowDown();
        if (failing(C_WriteStep::Rename) || std::rename(temp.c_str(), path.c_str()) != 0)
        {
            why = reason("cannot replace " + path);
            ok = false;
        }
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        if (error != nullptr)
            *error = why;
        return false;
    }
    // The rename itself is only lasting once the folder is on the disk too.
    if (!syncFolder(folderOf(path)))
    {
        if (error != nullptr)
            *error = reason("written, but the folder of " + path + " could not be flushed to the disk");
        return false;
    }
    return true;
}

std::string keepAside(const std::string& path)
{
    for (int n = 0; n < 1000; ++n)
    {
        const std::string target = path + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
        // A hard link is made only under a free name, so an earlier damaged
        // file can never be replaced, even by another game doing the same.
        if (::link(path.c_str(), target.c_str()) == 0)
        {
            ::unlink(path.c_str());
            std::clog << "Kept the damaged file as " << target << std::endl;
            return target;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: rename, after looking that the name is free.
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0)
            continue;
        if (std::rename(path.c_str(), target.c_str()) == 0)
        {
            std::clog << "Kept the damaged file as " << target << std::endl;
            return target;
        }
        break;
    }
    std::clog << "Could not keep the damaged file " << path << " aside: " << std::strerror(errno) << std::endl;
    return "";
}

int removeStaleTempFiles(const std::string& dir)
{
    const std::string folder = dir.empty() ? "." : dir;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr)
        return 0;
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    while (dirent* entry = ::readdir(d))
    {
        const std::string name = entry->d_name;
        long pid = 0;
        if (!tempFileProcess(name, pid))
            continue;
        const std::string full = folder + (folder.back() == '/' ? "" : "/") + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool old = now - st.st_mtime > STALE_SECONDS;
        if ((pid != static_cast<long>(::getpid()) && processGone(pid)) || old)
            if (::unlink(full.c_str()) == 0)
            {
                std::clog << "Removed " << full << ", left by a run that ended while writing it.\n";
                ++removed;
            }
    }
    ::closedir(d);
    return removed;
}

C_FileLock::C_FileLock(const std::string& path) : fd(-1)
{
    lockMutex().lock();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        std::clog << "Could not open the lock file " << path << ": " << std::strerror(errno) << std::endl;
        return;
    }
    while (::flock(fd, LOCK_EX) != 0)
    {
        if (errno == EINTR)
            continue;
        std::clog << "Could not lock " << path << ": " << std::strerror(errno) << std::endl;
        ::close(fd);
        fd = -1;
        return;
    }
}

C_FileLock::~C_FileLock()
{
    if (fd >= 0)
        ::close(fd); // closing lets go of the lock
    lockMutex().unlock();
}

void failWriteStepForTests(C_WriteStep step)
{
    failingStep.store(static_cast<int>(step));
}
