// Pictures the window tests keep for people to look at: in "smoke/" beside the
// test program in the build folder, never in the working folder.
#pragma once

#include <string>

#include <boost/filesystem.hpp>
#include <unistd.h>

// The folder of the running test program, "" when it cannot be found.
inline std::string testProgramDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = 0;
    return boost::filesystem::path(buf).parent_path().string();
}

// The path for a kept picture of this name; its folder is made if needed.
inline std::string keptPicture(const std::string& name)
{
    const boost::filesystem::path folder = boost::filesystem::path(testProgramDir()) / "smoke";
    boost::system::error_code ec;
    boost::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}
