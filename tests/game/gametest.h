// Helpers for the controller and platform tests: a private temporary folder
// that is the working directory while a test runs, and file writing.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include <boost/filesystem.hpp>
#include <unistd.h>

class TempDir
{
public:
    explicit TempDir(bool enter = true)
    {
        char tmpl[] = "/tmp/mirvok-game-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path = made != nullptr ? std::string(made) + "/" : std::string();
        char buf[4096];
        if (getcwd(buf, sizeof buf) != nullptr)
            previous = buf;
        if (enter && !path.empty() && chdir(path.c_str()) != 0)
            path.clear();
    }
    ~TempDir()
    {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            previous.clear();
        boost::system::error_code ec;
        if (!path.empty())
            boost::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes text to a path relative to the folder, making its parent folders.
    std::string write(const std::string& rel, const std::string& text) const
    {
        const std::string full = path + rel;
        boost::system::error_code ec;
        boost::filesystem::create_directories(boost::filesystem::path(full).parent_path(), ec);
        std::ofstream out(full, std::ios::binary);
        out << text;
        return full;
    }
    std::string mkdir(const std::string& rel) const
    {
        boost::system::error_code ec;
        boost::filesystem::create_directories(path + rel, ec);
        return path + rel;
    }
    std::string read(const std::string& rel) const
    {
        std::ifstream in(path + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string path; // ends with "/"
    std::string previous;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had)
            previous = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had)
            setenv(name.c_str(), previous.c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::string name;
    std::string previous;
    bool had;
};
