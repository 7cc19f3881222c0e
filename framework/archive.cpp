#include "framework/archive.h"
#include "framework/boundedinput.h"
#include "framework/board.h"
#include "framework/entity.h"
#include "game/game.h"
#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <unordered_set>

template <class Archive> void C_Entity::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & board;
    if constexpr (C_CopiesEverything<Archive>::value)
    {
        // The turn's bookkeeping, which the next move still reads: in a copy only.
        ar.fields(pos, prevPos, movedThisTurn, touchedFlag, buddy, turnStartPos);
        ar & visited;
    }
    else
        archiveFields(ar, pos, prevPos, movedThisTurn, touchedFlag, buddy);
}

template <class Archive> void C_DirectionalEntity::serialize(Archive& ar, const unsigned int /*version*/)
{
    ar & boost::serialization::base_object<C_Entity>(*this);
    archiveFields(ar, direction, previousDirection);
}

template <class Archive> void C_Board::serialize(Archive& ar, const unsigned int version)
{
    if constexpr (C_CopiesEverything<Archive>::value)
    {
        // A copy in memory holds the state of play; the level's texts stay those
        // of the board it is restored into. Pieces that only the retired list
        // holds are left out: nothing plays with them. The lists and the layers
        // are parts of their own, which a restore leaves as they stand when
        // they are as the board has them.
        ar & solution;
        ar & playTime;
        ar & gravity;
        ar.part(entities);
        ar.part(entitiesByType);
        ar.part(ground);
        ar.part(board);
        return;
    }
    else
    {
        // Boards older than 21 carry nothing usable; a version-21 board belongs
        // to the secret level and is readable only once its exit has been reached.
        if (version < 21)
            return;
        if (version == 21 && !g_Game.canAccessSecretLevel())
            return;
        ar & levelName;
        ar & author;
        ar & tileset;
        ar & solution;
        ar & levelData;
        ar & playTime;
    }
    ar & gravity;
    ar & ground;
    ar & board;
    ar & entities;
    ar & entitiesByType;
}

MIRVOK_INSTANTIATE_SERIALIZE(C_Entity)
MIRVOK_INSTANTIATE_SERIALIZE(C_DirectionalEntity)
MIRVOK_INSTANTIATE_SERIALIZE(C_Board)

BOOST_CLASS_EXPORT_IMPLEMENT(C_Coord)

bool writeBoardArchive(std::ostream& out, C_Board& board, std::string* error)
{
    try
    {
        boost::archive::text_oarchive oa(out);
        const C_Board& root = board;
        oa << root;
    }
    catch (const std::exception& e)
    {
        if (error)
            *error = e.what();
        return false;
    }
    out.flush();
    if (!out)
    {
        if (error)
            *error = "the stream could not be written";
        return false;
    }
    return true;
}

namespace
{
// Every later rule indexes the layers with a piece's position and the class lists
// with its id, so a damaged save must not get past the reader with either wrong.
bool consistent(C_Board& board)
{
    for (int x = 0; x < BOARD_WIDTH; x++)
        for (int y = 0; y < BOARD_HEIGHT; y++)
        {
            C_Entity* g = board.getEntityPtrG(x, y);
            C_Entity* u = board.getEntityPtr(x, y);
            if ((g && !(g->getPos() == C_Coord(x, y))) || (u && !(u->getPos() == C_Coord(x, y))))
                return false;
            if ((g && g->getBoard() != &board) || (u && u->getBoard() != &board))
                return false;
        }
    std::unordered_set<const C_Entity*> listed;
    for (C_Entity* e : board.getEntities())
    {
        if (e == nullptr || !C_Board::inGrid(e->getPos()) || e->getId() < 1 || e->getId() >= NUM_ENTITY_TYPES)
            return false;
        // A piece whose board pointer was renumbered onto some other object would
        // move and search on a board nobody owns.
        if (e->getBoard() != &board)
            return false;
        listed.insert(e);
    }
    // The class lists only index the pieces of the main list: a piece found in a
    // class list alone is freed by nobody and may not even be whole.
    for (int id = 0; id < NUM_ENTITY_TYPES; id++)
        for (C_Entity* e : board.getEntities(id))
            if (listed.count(e) == 0)
                return false;
    return true;
}
}

bool readBoardArchive(const std::string& bytes, C_Board& board, std::string* error)
{
    try
    {
        C_BoundedInput in(bytes);
        boost::archive::text_iarchive ia(in);
        ia >> board;
    }
    catch (const std::exception& e)
    {
        if (error)
            *error = e.what();
        return false;
    }
    if (!board.checkLists() || !consistent(board))
    {
        if (error)
            *error = "the board data is damaged";
        return false;
    }
    return true;
}

bool readBoardArchive(std::istream& in, C_Board& board, std::string* error)
{
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return readBoardArchive(bytes.str(), board, error);
}
