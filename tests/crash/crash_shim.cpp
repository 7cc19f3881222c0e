// Loaded into the real game with LD_PRELOAD by the crash test. It plays a
// scripted session through SDL_PollEvent and makes the game's file writes slow
// (short writes, slow flushes) so that a kill lands while a file is half
// written. It can also kill the game itself at its n-th write.
//
// Environment:
//   MIRVOK_SHIM_SCRIPT   keys and pauses, for example "wait:2500 p wait:1500 Right q"
//                        (key names as SDL_GetKeyFromName knows them; each key
//                        is followed by a pause of MIRVOK_SHIM_GAP ms, default 250)
//   MIRVOK_SHIM_DIR      only writes to files below this folder are slowed
//   MIRVOK_SHIM_KILL_AT  SIGKILL on the n-th slowed write, flush or rename (0: never)
//   MIRVOK_SHIM_COUNT_FILE  receives the number of slowed operations so far
#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Step
{
    SDL_Keycode key; // SDLK_UNKNOWN for a pause
    long ms;
};

std::vector<Step> script;
std::size_t next = 0;
long dueAt = -1;
bool loaded = false;
bool justDelivered = false;
long gap = 250;

std::string folder;
std::string countFile;
long killAt = 0;
long writes = 0;

long nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

void loadScript()
{
    loaded = true;
    if (const char* g = std::getenv("MIRVOK_SHIM_GAP"))
        gap = std::atol(g);
    const char* text = std::getenv("MIRVOK_SHIM_SCRIPT");
    if (text == nullptr)
        return;
    std::string word;
    const std::string all = std::string(text) + " ";
    for (char c : all)
    {
        if (c != ' ')
        {
            word += c;
            continue;
        }
        if (word.compare(0, 5, "wait:") == 0)
            script.push_back({SDLK_UNKNOWN, std::atol(word.c_str() + 5)});
        else if (!word.empty())
            script.push_back({SDL_GetKeyFromName(word.c_str()), gap});
        word.clear();
    }
    dueAt = nowMs();
}

void setUpFiles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (const char* d = std::getenv("MIRVOK_SHIM_DIR"))
        folder = d;
    if (const char* k = std::getenv("MIRVOK_SHIM_KILL_AT"))
        killAt = std::atol(k);
    if (const char* c = std::getenv("MIRVOK_SHIM_COUNT_FILE"))
        countFile = c;
}

// A regular file below the support folder.
bool watched(int fd)
{
    setUpFiles();
    if (folder.empty())
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    return std::string(target, static_cast<std::size_t>(n)).compare(0, folder.size(), folder) == 0;
}

bool watchedPath(const char* path)
{
    setUpFiles();
    return !folder.empty() && path != nullptr && std::string(path).find(folder) != std::string::npos;
}

template <class F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// One more slowed operation; the chosen one never returns.
void countAndMaybeDie()
{
    ++writes;
    if (killAt > 0 && writes >= killAt)
        kill(getpid(), SIGKILL);
    if (countFile.empty())
        return;
    static auto w = real<ssize_t (*)(int, const void*, size_t)>("write");
    const int fd = open(countFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const std::string n = std::to_string(writes);
    if (w(fd, n.data(), n.size()) < 0)
        writes += 0;
    close(fd);
}

void pause(long us)
{
    timespec t = {0, us * 1000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR)
    {
    }
}
} // namespace

extern "C" int SDL_PollEvent(SDL_Event* event)
{
    static auto poll = real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int got = poll(event);
    if (got != 0 || event == nullptr)
        return got;
    if (!loaded)
        loadScript();
    // One scripted key per drain of the queue: a loop that empties the queue
    // (at a change of screen) must not swallow the whole script.
    if (justDelivered)
    {
        justDelivered = false;
        return 0;
    }
    while (next < script.size() && nowMs() >= dueAt)
    {
        const Step step = script[next++];
        dueAt = nowMs() + step.ms;
        if (step.key == SDLK_UNKNOWN)
            continue;
        SDL_zerop(event);
        event->type = SDL_KEYDOWN;
        event->key.state = SDL_PRESSED;
        event->key.keysym.sym = step.key;
        event->key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
        justDelivered = true;
        return 1;
    }
    return 0;
}

extern "C" ssize_t write(int fd, const void* buf, size_t count)
{
    static auto w = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (count == 0 || !watched(fd))
        return w(fd, buf, count);
    // Short writes of at most 256 bytes, each after a pause: the caller loops.
    countAndMaybeDie();
    pause(3000);
    return w(fd, buf, count < 256 ? count : 256);
}

namespace
{
// Flushing a watched file takes a while.
int slowFlush(int fd, int (*flush)(int))
{
    if (watched(fd))
    {
        countAndMaybeDie();
        pause(20000);
    }
    return flush(fd);
}
} // namespace

extern "C" int fsync(int fd)
{
    static auto f = real<int (*)(int)>("fsync");
    return slowFlush(fd, f);
}

extern "C" int fdatasync(int fd)
{
    static auto f = real<int (*)(int)>("fdatasync");
    return slowFlush(fd, f);
}

extern "C" int rename(const char* from, const char* to)
{
    static auto r = real<int (*)(const char*, const char*)>("rename");
    if (watchedPath(to))
    {
        countAndMaybeDie();
        pause(10000);
    }
    return r(from, to);
}
