// What the game asks of the operating system: where its resources and the
// user's support folder are, sorted directory listings, a recursive copy, the
// display size, the preferred language, the file choosers and message boxes.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class C_Coord;
class C_FileIO;

class C_System
{
public:
    typedef void (C_FileIO::*DialogHandler)(std::string);

    // Makes the resource folder the working directory (when one is found; else
    // the working directory is left as it is) and returns the support folder,
    // ending with "/"; "" only when there is no home folder at all.
    static std::string getSupportDirPath();
    // The first folder holding "levels/" and "images/" among <exeDir>data/,
    // <exeDir>../share/mirvok/, the installed share folder and ./data/; "" for none.
    static std::string findResourceDir(const std::string& exeDir);
    // $XDG_DATA_HOME/mirvok/ (absolute values only), else ~/.local/share/mirvok/.
    static std::string supportDir();

    // Plain files directly in dir (no folders, no ".DS_Store"), sorted by path.
    static std::vector<std::string> getFilesInDirectory(const std::string& dir);
    // Every file (or, with dirsOnly, every folder) below dir, links not followed,
    // sorted by path. When the walk fails, error (if given) receives the reason
    // and the entries found so far are returned.
    static std::vector<std::string> getFilesInDirectoryRecursive(const std::string& dir, bool dirsOnly,
                                                                 std::string* error = nullptr);
    // Copies source with everything below it: to destination when that does not
    // exist, else into it under source's last name. Existing files are never
    // overwritten. Always true.
    static bool copyDirectory(const std::string& source, const std::string& destination);

    // The main display's size, (0, 0) without one. It asks the video driver, so
    // it is defined with the drawing (presentation/display.cpp).
    static C_Coord getScreenResolution();
    // The first of the user's languages as the locale environment names it
    // ("fr_FR"); "" when none is set.
    static std::string getSystemLanguage();

    // File choosers: an external chooser program (zenity, else kdialog) runs
    // beside the game; the handler gets the chosen path on the main thread from
    // pollDialogs, only when the user confirmed.
    static void presentOpenDialog(C_FileIO* target, DialogHandler handler);
    static void presentSaveDialog(C_FileIO* target, DialogHandler handler, const std::string& defaultName);
    typedef std::function<void(std::string)> PathHandler;
    static void presentOpenDialog(PathHandler handler);
    static void presentSaveDialog(PathHandler handler, const std::string& defaultName);
    // Called between frames by the interface loop. Returns the number of
    // handlers called; ended (if given) counts the choosers that closed, so
    // the screens can take the keyboard back whatever the answer was.
    static int pollDialogs(int* ended = nullptr);
    static bool dialogOpen();
    // Closes choosers still open (at shutdown); their handlers are not called.
    static void closeDialogs();

    // The one way the game shows a modal message box (through the presenter).
    // Silenced (tests, headless runs) it only logs and records the box; with no
    // window to show it on, it logs.
    static void showMessageBox(const std::string& title, const std::string& text);
    static void setMessageBoxesSilenced(bool silenced);
    static const std::vector<std::pair<std::string, std::string>>& shownMessageBoxes();
    static void clearShownMessageBoxes();
};
