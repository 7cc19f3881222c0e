/*
 * Deals with the desktop and the file system for the game: it finds and enters the resource
 * folder, names the user's own folder, lists and copies folders, reads the language, runs file
 * choosers and shows message boxes. A chooser is a separate program: a present call starts it and
 * returns at once, and the path arrives only through later calls of pollDialogs, which read its
 * pipe, collect its exit status and call the handler. The running choosers and the recorded
 * message boxes are kept in variables shared by the whole file, with no locking. File system calls
 * take an error code, so a missing folder leads to an empty or partial result.
 */
#include "game/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "game/fileio.h"
#include "game/game.h"
#include "game/presenter.h"

extern char** environ;

namespace fs = boost::filesystem;

namespace
{
// While set, boxes go to shownBoxes and the log, and the presenter is not asked.
bool messageBoxesSilenced = false;
std::vector<std::pair<std::string, std::string>> shownBoxes;

// Both subfolders must be there. An unreadable or missing one counts as no, through the error
// code, and does not throw.
bool holdsResources(const fs::path& dir)
{
    boost::system::error_code ec;
    return fs::is_directory(dir / "levels", ec) && fs::is_directory(dir / "images", ec);
}

// An empty string becomes "/", the root, so supportDir tests for an empty home before it calls
// this.
std::string withSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// Leaves a lone "/" as it is. copyDirectory needs the slashes gone so that filename() gives the
// last folder's name: "maps//" becomes "maps".
std::string withoutTrailingSlashes(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// The folder of the running program, ending with "/"; "" when it cannot be told.
std::string executableDir()
{
    boost::system::error_code ec;
    // The link names the running binary itself, so the answer depends neither on the working
    // folder nor on how the program was called.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty() || !exe.has_parent_path())
        return "";
    return withSlash(exe.parent_path().string());
}

// A locale name as the environment gives it ("fr_FR.UTF-8@euro") without its
// character set and variant: "fr_FR".
std::string languageOf(std::string locale)
{
    // With neither mark present the search gives npos, and substr keeps the whole name.
    return locale.substr(0, locale.find_first_of(".@"));
}

// ---- file choosers

struct PendingDialog
{
    pid_t pid;
    // The reading end of the chooser's output pipe. Copies of this struct share the one
    // descriptor, so it is closed by hand, once, in pollDialogs or closeDialogs.
    int fd;
    std::string output;
    C_System::PathHandler handler;
};

// An entry stays from a successful spawn until its process has been waited for.
std::vector<PendingDialog> pendingDialogs;

std::string homeDir()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir != nullptr)
            return pw->pw_dir;
    return "";
}

// Starts one chooser program with its own arguments, no shell in between, its
// standard output going to a pipe the game reads without blocking.
bool spawnChooser(const std::vector<std::string>& args, const C_System::PathHandler& handler)
{
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the chooser and of choosers started later. The
    // duplicate made on standard output does not carry the flag, so that one stays open in the
    // child.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child may hold the writing end; with a copy open here the pipe would never report
    // its end.
    close(fds[1]);
    if (rc != 0)
    {
        close(fds[0]);
        return false;
    }
    // readAvailable reads until nothing is left, which on a blocking pipe would freeze the game
    // while the user is still choosing.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    pendingDialogs.push_back(PendingDialog{pid, fds[0], "", handler});
    return true;
}

// The first program that starts is the only one used: a later cancel or failure does not bring up
// the next. When none starts, the handler is not called.
void startChooser(const std::vector<std::vector<std::string>>& choices, const C_System::PathHandler& handler)
{
    for (const auto& args : choices)
        if (spawnChooser(args, handler))
            return;
    std::clog << "No file chooser found (install zenity or kdialog); nothing was chosen.\n";
}

// End of output, an empty pipe and a read error all just end the loop; whether the chooser is done
// is decided by waitpid in pollDialogs.
void readAvailable(PendingDialog& d)
{
    char buf[4096];
    for (;;)
    {
        const ssize_t n = read(d.fd, buf, sizeof buf);
        if (n > 0)
        {
            // A path is short; a chooser that talks on and on is cut off.
            if (d.output.size() < 65536)
                d.output.append(buf, static_cast<size_t>(n));
            // Reading goes on past the size limit, with the bytes dropped, so that the chooser
            // does not get stuck on a full pipe.
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}
} // namespace

// ---------------------------------------------------------------- folders

std::string C_System::findResourceDir(const std::string& exeDir)
{
    // Tried in order, first match wins: beside the program, the share folder next to the program's
    // folder, the folder built in at compile time, then the working folder.
    std::vector<fs::path> candidates;
    if (!exeDir.empty())
    {
        candidates.push_back(fs::path(exeDir) / "data");
        candidates.push_back(fs::path(exeDir) / ".." / "share" / "mirvok");
    }
    candidates.push_back(fs::path(MIRVOK_SHARE_DIR));
    boost::system::error_code ec;
    candidates.push_back(fs::current_path(ec) / "data");
    for (const fs::path& c : candidates)
    {
        if (!holdsResources(c))
            continue;
        // Made absolute because getSupportDirPath changes the working folder, after which a
        // relative path would mean another place. For a program in /usr/bin,
        // "/usr/bin/../share/mirvok" becomes "/usr/share/mirvok/".
        fs::path canonical = fs::canonical(c, ec);
        return withSlash(ec ? c.string() : canonical.string());
    }
    return "";
}

std::string C_System::supportDir()
{
    // A relative value is ignored, as it would shift with the working folder. The path is only put
    // together here; no folder is created.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return withSlash(xdg) + "mirvok/";
    const std::string home = homeDir();
    if (home.empty())
        return "";
    return withSlash(home) + ".local/share/mirvok/";
}

std::string C_System::getSupportDirPath()
{
    // Found once: the start-up asks twice, the second time from inside the
    // folder, where the working-folder fallback would no longer see it.
    static std::string resources;
    // Only a successful search is remembered; after a failed one the next call searches again.
    if (resources.empty())
    {
        resources = findResourceDir(executableDir());
    }
    // Without a resource folder the game cannot start, but the support folder is
    // still named: an empty one would make the options and saves land in
    // whatever folder the game was started from.
    if (resources.empty())
        std::clog << "The resource folder (data/ with levels/ and images/) was not found.\n";
    else if (chdir(resources.c_str()) != 0)
        std::clog << "Could not enter the resource folder " << resources << ".\n";
    return supportDir();
}

// ---------------------------------------------------------------- listings and copy

std::vector<std::string> C_System::getFilesInDirectory(const std::string& dir)
{
    std::vector<std::string> files;
    boost::system::error_code ec;
    if (!fs::is_directory(dir, ec))
        return files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string path = it->path().string();
        // A separate error code, so that one entry whose status cannot be read does not end the
        // whole listing.
        boost::system::error_code sec;
        if (!fs::is_directory(it->path(), sec) && path.find(".DS_Store") == std::string::npos)
            files.push_back(path);
    }
    // Directory iteration has no fixed order; sorting gives the same list each time.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives either the folders or everything else, never both. If the walk breaks off, the entries
// found so far are still returned and error is set; on success error is left untouched, so the
// caller should pass in an empty string.
std::vector<std::string> C_System::getFilesInDirectoryRecursive(const std::string& dir, bool dirsOnly,
                                                                std::string* error)
{
    std::vector<std::string> found;
    boost::system::error_code ec;
    if (!fs::is_directory(dir, ec))
    {
        if (error != nullptr)
            *error = "\"" + dir + "\" is not a folder";
        return found;
    }
    fs::recursive_directory_iterator it(dir, ec), end;
    while (!ec && it != end)
    {
        boost::system::error_code sec;
        const bool isDir = fs::is_directory(it->path(), sec);
        if (isDir == dirsOnly)
            found.push_back(it->path().string());
        it.increment(ec);
    }
    if (ec && error != nullptr)
        *error = ec.message() + ": \"" + dir + "\"";
    std::sort(found.begin(), found.end());
    return found;
}

namespace
{
// Merges into the target: files and links already there are kept, and an entry that fails to copy
// is passed over.
void copyTree(const fs::path& from, const fs::path& to)
{
    boost::system::error_code ec;
    fs::create_directories(to, ec);
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path target = to / it->path().filename();
        boost::system::error_code sec;
        // Looks at the link and not at what it points to, so a link is copied as a link and the
        // recursion does not follow it out of the tree or round in a circle.
        const fs::file_status st = fs::symlink_status(it->path(), sec);
        if (fs::is_symlink(st))
        {
            // The target is checked the same way, so even a link that leads nowhere counts as
            // already there.
            if (!fs::exists(fs::symlink_status(target, sec)))
                fs::copy_symlink(it->path(), target, sec);
        }
        else if (fs::is_directory(st))
            copyTree(it->path(), target);
        else if (fs::is_regular_file(st) && !fs::exists(fs::symlink_status(target, sec)))
            fs::copy_file(it->path(), target, sec);
    }
}
} // namespace

bool C_System::copyDirectory(const std::string& source, const std::string& destination)
{
    std::cout << "Creating directory: " << source << " " << destination << "\n";
    boost::system::error_code ec;
    const fs::path from(withoutTrailingSlashes(source));
    fs::path to(withoutTrailingSlashes(destination));
    if (!fs::is_directory(from, ec))
        return true;
    // An existing destination receives the source as a subfolder: "saves" copied to an existing
    // "backup" lands in "backup/saves", otherwise "backup" itself becomes the copy.
    if (fs::is_directory(to, ec))
        to /= from.filename();
    // A copy into its own subtree would never end.
    const fs::path fromAbs = fs::weakly_canonical(fs::absolute(from), ec);
    const fs::path toAbs = fs::weakly_canonical(fs::absolute(to), ec);
    // The closing slashes make the prefix test work on whole folder names: "/a/b/" is a prefix of
    // "/a/b/c/" but not of "/a/bc/".
    const std::string f = withSlash(fromAbs.string()), t = withSlash(toAbs.string());
    if (t.compare(0, f.size(), f) == 0)
    {
        std::clog << "Not copying " << source << " into itself.\n";
        return true;
    }
    copyTree(from, to);
    return true;
}

// ---------------------------------------------------------------- language

std::string C_System::getSystemLanguage()
{
    // The user's languages in the order the environment ranks them: the list
    // in LANGUAGE first, then the locale of messages (LC_ALL over LC_MESSAGES
    // over LANG).
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(var);
        if (value == nullptr || value[0] == '\0')
            continue;
        const std::string v = value;
        // LANGUAGE may hold a list: "de_DE:en" gives "de_DE". A value that starts with ":" gives
        // nothing, and the next variable is tried.
        const std::string first = languageOf(v.substr(0, v.find(':')));
        if (!first.empty())
            return first;
    }
    return "";
}

// ---------------------------------------------------------------- file choosers

void C_System::presentOpenDialog(C_FileIO* target, DialogHandler handler)
{
    // The target is held as a bare pointer, so it must live until the chooser has ended or been
    // closed.
    presentOpenDialog([target, handler](std::string path) { (target->*handler)(path); });
}

void C_System::presentSaveDialog(C_FileIO* target, DialogHandler handler, const std::string& defaultName)
{
    presentSaveDialog([target, handler](std::string path) { (target->*handler)(path); }, defaultName);
}

void C_System::presentOpenDialog(PathHandler handler)
{
    const std::string title = "Choose a saved level to load.";
    // Each argument is passed on its own, so spaces in the title need no quoting.
    startChooser({{"zenity", "--file-selection", "--title=" + title},
                  {"kdialog", "--title", title, "--getopenfilename", homeDir()}},
                 handler);
}

void C_System::presentSaveDialog(PathHandler handler, const std::string& defaultName)
{
    const std::string suggested = withSlash(homeDir()) + defaultName;
    startChooser({{"zenity", "--file-selection", "--save", "--confirm-overwrite", "--filename=" + suggested},
                  {"kdialog", "--getsavefilename", suggested}},
                 handler);
}

// Does not wait for a chooser. Returns how many handlers were called, while ended, which is added
// to and not reset, also counts cancelled and failed choosers.
int C_System::pollDialogs(int* ended)
{
    int handled = 0;
    // The index moves on only past a chooser that is still running; after an erase the same index
    // already names the next one.
    for (size_t i = 0; i < pendingDialogs.size();)
    {
        PendingDialog& d = pendingDialogs[i];
        readAvailable(d);
        int status = 0;
        const pid_t r = waitpid(d.pid, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR))
        {
            ++i;
            continue;
        }
        // The chooser may have written its path between the first read and its exit; now that it
        // has ended, the rest is in the pipe.
        readAvailable(d);
        close(d.fd);
        // Taken out first: the handler may open another chooser.
        PendingDialog done = d;
        pendingDialogs.erase(pendingDialogs.begin() + static_cast<long>(i));
        if (ended != nullptr)
            ++*ended;
        // If waitpid itself failed, status is still 0 and would look like success, hence the check
        // of r.
        const bool confirmed = r == done.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::string path = done.output.substr(0, done.output.find('\n'));
        if (!path.empty() && path.back() == '\r')
            path.pop_back();
        // zenity and kdialog end with 1 on cancel; anything else is a failure
        // the user should hear about in the log at least.
        if (r == done.pid && !(WIFEXITED(status) && WEXITSTATUS(status) <= 1))
            std::clog << "The file chooser failed (status " << status << "); nothing was chosen.\n";
        if (confirmed && !path.empty() && done.handler)
        {
            done.handler(path);
            ++handled;
        }
    }
    return handled;
}

bool C_System::dialogOpen()
{
    return !pendingDialogs.empty();
}

// Handlers are not called. The wait has no WNOHANG, so this returns after the choosers are gone
// and leaves no zombie processes.
void C_System::closeDialogs()
{
    for (PendingDialog& d : pendingDialogs)
    {
        kill(d.pid, SIGTERM);
        close(d.fd);
        int status = 0;
        waitpid(d.pid, &status, 0);
    }
    pendingDialogs.clear();
}

// ---------------------------------------------------------------- message boxes

void C_System::showMessageBox(const std::string& title, const std::string& text)
{
    if (messageBoxesSilenced)
    {
        shownBoxes.emplace_back(title, text);
        std::clog << "[" << title << "] " << text << "\n";
        return;
    }
    // The text goes to the log when the presenter reports that it did not show the box.
    if (!g_Game.presenter().showMessageBox(title, text))
        std::clog << "[" << title << "] " << text << "\n";
}

void C_System::setMessageBoxesSilenced(bool silenced)
{
    messageBoxesSilenced = silenced;
}

// Refers to the live list: later silenced boxes appear in it and clearing empties it, so copy what
// must last.
const std::vector<std::pair<std::string, std::string>>& C_System::shownMessageBoxes()
{
    return shownBoxes;
}

void C_System::clearShownMessageBoxes()
{
    shownBoxes.clear();
}
