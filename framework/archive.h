#pragma once

// Saved-game archive support. Include this only from .cpp files: it pulls in the
// Boost.Serialization headers.
//
// How a piece class adds its own saved fields:
//   1. In its group .cpp, after the base part that is already there, archive the
//      fields in their saved order:
//          template <class Archive> void C_Chest::serialize(Archive& ar, const unsigned int version)
//          {
//              ar & boost::serialization::base_object<C_Entity>(*this);
//              if (version >= 10)   // older saves have no such field
//                  ar & open;
//          }
//      Pointers to other pieces (C_Entity*, C_Drawbridge*, ...) are archived as they
//      are: the archive tracks them, so a piece shared by a layer, a list and a holder
//      comes back as one object.
//   2. The class version (stored in the file and handed to serialize) and the
//      export key (the class name in the file) come from the class's line in
//      framework/kinds.h. The key is implemented by BOOST_CLASS_EXPORT_IMPLEMENT
//      at the end of the group .cpp; nothing else is needed for the class to load
//      through a C_Entity*.
//   3. The default constructor is what the reader builds before serialize fills it in.

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
// The archive classes come before the export declarations, which instantiate
// every exported piece for each of them.
#include "framework/copyarchive.h"
#include <boost/serialization/export.hpp>

#include <iosfwd>
#include <string>

#include "framework/kinds.h"

// A serialize whose template is used from another file (a holder archiving a
// piece through a pointer of its own class) is instantiated there for every
// archive the game writes: the text of saved games and the in-memory copies of
// boards (framework/copyarchive.h).
#define MIRVOK_INSTANTIATE_SERIALIZE(T)                                               \
    template void T::serialize(boost::archive::text_oarchive&, const unsigned int); \
    template void T::serialize(boost::archive::text_iarchive&, const unsigned int); \
    template void T::serialize(C_CopyOut&, const unsigned int);                     \
    template void T::serialize(C_CopyIn&, const unsigned int);

// Plain fields (numbers, flags, cells) in their saved order; a copy in memory
// takes them as one record:
//     archiveFields(ar, groundBlock, pushable, imageType);
template <class Archive, class... T> void archiveFields(Archive& ar, T&... fields)
{
    if constexpr (C_CopiesEverything<Archive>::value)
        ar.fields(fields...);
    else
        (ar & ... & fields);
}

class C_Board;
class C_Entity;
class C_DirectionalEntity;
class C_Coord;
class C_Animation;

// Every kind of piece is saved under its class name, with its class version
// (framework/kinds.h).
#define MIRVOK_KIND_ARCHIVE(id, enumerator, cls, version, alphabet, turn) \
    class cls;                                                          \
    BOOST_CLASS_EXPORT_KEY2(cls, #cls)                                  \
    BOOST_CLASS_VERSION(cls, version)
MIRVOK_KINDS(MIRVOK_KIND_ARCHIVE)
#undef MIRVOK_KIND_ARCHIVE

BOOST_CLASS_EXPORT_KEY2(C_Coord, "C_Coord")
BOOST_CLASS_VERSION(C_Board, 23)
BOOST_CLASS_VERSION(C_Entity, 23)
BOOST_CLASS_VERSION(C_DirectionalEntity, 23)

// Writes the board and its pieces as a text archive. False (with the library's
// message in error) when the archive library refuses or the stream fails.
bool writeBoardArchive(std::ostream& out, C_Board& board, std::string* error = nullptr);
// Reads a board written by writeBoardArchive into board (normally a scratch board:
// the pieces it held before are not released, the caller clears it first). False
// with the message in error when the data is not a valid board archive. No
// length in the data can ask for more memory than the data holds.
bool readBoardArchive(const std::string& bytes, C_Board& board, std::string* error = nullptr);
// The same with the rest of a stream.
bool readBoardArchive(std::istream& in, C_Board& board, std::string* error = nullptr);
