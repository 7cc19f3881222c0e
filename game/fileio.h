// The file service: level files (finding, counting, reading, naming), the options
// file, saved games and the file choosers' handlers. One instance, g_Game.fileIO.
#pragma once

#include <istream>
#include <string>

class C_Board;

class C_FileIO
{
public:
    C_FileIO();

    // ---- level set in use
    void useDefaultLevels();
    void useUserLevels();
    // The user set lies in the support folder, the built-in set in the resources.
    bool userSet() const { return levelsDir.compare(0, 12, "levels/user/") == 0; }
    std::string levelsDir; // "levels/" (resource folder) or "levels/user/" (support folder)
    std::string saveDir;   // "save/" or "save/user/" (support folder)
    static std::string appSuppPath; // the support folder, ending with "/"

    // ---- level files
    std::string getLevelPath(unsigned n) const;
    unsigned getNumLevels() const;
    bool levelExists(unsigned n) const;
    bool loadLevel(unsigned n, C_Board& board);
    bool loadLevel(const std::string& path, C_Board& board);
    // The same with the file's bytes already read (path names it in messages).
    bool loadLevelText(const std::string& bytes, const std::string& path, C_Board& board);
    bool loadBoardFromFile(C_Board& board, std::istream& stream, const std::string& path, bool wide);
    void parseConnections(C_Board& board, std::istream& stream);
    std::string getLevelName(unsigned n) const;
    bool setLevelNumFromName(const std::string& name);

    // The header rules shared by the loader, the saved games and the play records:
    // strips the wide and author marks ("*", "**") and the tileset suffix from a
    // header line. wide/author/tileset receive what the marks said.
    static std::string parseHeader(std::string line, bool* wide = nullptr, bool* hasAuthor = nullptr,
                                   std::string* tileset = nullptr);
    // The old header-less form: the first board row, 32 characters whose 1st,
    // 16th and 32nd are equal.
    static bool isOldHeader(const std::string& line);
    // A chosen file is a solution to replay (not a saved game) when it lies in a
    // folder named "data" or its path mentions "level_tests".
    static bool isSolutionPath(const std::string& path);

    // ---- support folder and options
    bool init();
    void loadGameOptions();
    void saveGameOptions();

    // ---- saved games and the file choosers
    std::string getSavePath() const;
    std::string getSavePath(unsigned n) const;
    void saveLevelState(std::string path);
    bool loadSavedLevel(std::string path);
    void deleteSavedLevel(unsigned n);
    void presentSaveDialog();
    void handleSaveDialogChoice(std::string path);
    void presentOpenDialog();
    void handleOpenDialogChoice(std::string path);
    bool loadSolution(std::string path);
};
