#ifndef FRAMEWORK_ARCHIVE_H
#define FRAMEWORK_ARCHIVE_H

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
//   2. A class whose saves carry a version other than 0 lists it below with
//      BOOST_CLASS_VERSION (the number is stored in the file and handed to serialize).
//   3. The export key (the class name in the file) is declared below and implemented
//      by BOOST_CLASS_EXPORT_IMPLEMENT at the end of the group .cpp; nothing else is
//      needed for the class to load through a C_Entity*.
//   4. The default constructor is what the reader builds before serialize fills it in.

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
#include <boost/serialization/export.hpp>

#include <iosfwd>
#include <string>

class C_Board;
class C_Entity;
class C_DirectionalEntity;
class C_Coord;
class C_Animation;

class C_Player;
class C_StaticBlock;
class C_PushBlock;
class C_SlantedWall;
class C_BlackBall;
class C_Balloon;
class C_Chest;
class C_Stairs;
class C_Goal;
class C_Pickaxe;
class C_Fire;
class C_Hole;
class C_Ice;
class C_Spider;
class C_SpikeMonster;
class C_SmartMonster;
class C_Turret;
class C_Fireball;
class C_Arrow;
class C_ArrowPassage;
class C_Lever;
class C_PressurePlate;
class C_PushButton;
class C_Door;
class C_Drawbridge;
class C_Fence;
class C_Generator;
class C_Laser;
class C_LaserBeam;
class C_Sea;
class C_Whirlpool;
class C_Raft;
class C_SeaMonster;
class C_ConveyorBelt;
class C_FastForward;
class C_Cart;
class C_Crane;
class C_GravityShift;
class C_OneWayDoor;
class C_FallFloor;

BOOST_CLASS_EXPORT_KEY2(C_Player, "C_Player")
BOOST_CLASS_EXPORT_KEY2(C_StaticBlock, "C_StaticBlock")
BOOST_CLASS_EXPORT_KEY2(C_PushBlock, "C_PushBlock")
BOOST_CLASS_EXPORT_KEY2(C_SlantedWall, "C_SlantedWall")
BOOST_CLASS_EXPORT_KEY2(C_BlackBall, "C_BlackBall")
BOOST_CLASS_EXPORT_KEY2(C_Balloon, "C_Balloon")
BOOST_CLASS_EXPORT_KEY2(C_Chest, "C_Chest")
BOOST_CLASS_EXPORT_KEY2(C_Stairs, "C_Stairs")
BOOST_CLASS_EXPORT_KEY2(C_Goal, "C_Goal")
BOOST_CLASS_EXPORT_KEY2(C_Pickaxe, "C_Pickaxe")
BOOST_CLASS_EXPORT_KEY2(C_Fire, "C_Fire")
BOOST_CLASS_EXPORT_KEY2(C_Hole, "C_Hole")
BOOST_CLASS_EXPORT_KEY2(C_Ice, "C_Ice")
BOOST_CLASS_EXPORT_KEY2(C_Spider, "C_Spider")
BOOST_CLASS_EXPORT_KEY2(C_SpikeMonster, "C_SpikeMonster")
BOOST_CLASS_EXPORT_KEY2(C_SmartMonster, "C_SmartMonster")
BOOST_CLASS_EXPORT_KEY2(C_Turret, "C_Turret")
BOOST_CLASS_EXPORT_KEY2(C_Fireball, "C_Fireball")
BOOST_CLASS_EXPORT_KEY2(C_Arrow, "C_Arrow")
BOOST_CLASS_EXPORT_KEY2(C_ArrowPassage, "C_ArrowPassage")
BOOST_CLASS_EXPORT_KEY2(C_Lever, "C_Lever")
BOOST_CLASS_EXPORT_KEY2(C_PressurePlate, "C_PressurePlate")
BOOST_CLASS_EXPORT_KEY2(C_PushButton, "C_PushButton")
BOOST_CLASS_EXPORT_KEY2(C_Door, "C_Door")
BOOST_CLASS_EXPORT_KEY2(C_Drawbridge, "C_Drawbridge")
BOOST_CLASS_EXPORT_KEY2(C_Fence, "C_Fence")
BOOST_CLASS_EXPORT_KEY2(C_Generator, "C_Generator")
BOOST_CLASS_EXPORT_KEY2(C_Laser, "C_Laser")
BOOST_CLASS_EXPORT_KEY2(C_LaserBeam, "C_LaserBeam")
BOOST_CLASS_EXPORT_KEY2(C_Sea, "C_Sea")
BOOST_CLASS_EXPORT_KEY2(C_Whirlpool, "C_Whirlpool")
BOOST_CLASS_EXPORT_KEY2(C_Raft, "C_Raft")
BOOST_CLASS_EXPORT_KEY2(C_SeaMonster, "C_SeaMonster")
BOOST_CLASS_EXPORT_KEY2(C_ConveyorBelt, "C_ConveyorBelt")
BOOST_CLASS_EXPORT_KEY2(C_FastForward, "C_FastForward")
BOOST_CLASS_EXPORT_KEY2(C_Cart, "C_Cart")
BOOST_CLASS_EXPORT_KEY2(C_Crane, "C_Crane")
BOOST_CLASS_EXPORT_KEY2(C_GravityShift, "C_GravityShift")
BOOST_CLASS_EXPORT_KEY2(C_OneWayDoor, "C_OneWayDoor")
BOOST_CLASS_EXPORT_KEY2(C_FallFloor, "C_FallFloor")

BOOST_CLASS_VERSION(C_Player, 23)
BOOST_CLASS_VERSION(C_StaticBlock, 23)
BOOST_CLASS_VERSION(C_Chest, 23)
BOOST_CLASS_VERSION(C_SmartMonster, 23)
BOOST_CLASS_VERSION(C_GravityShift, 23)
BOOST_CLASS_VERSION(C_PushBlock, 23)
BOOST_CLASS_VERSION(C_Sea, 23)
BOOST_CLASS_VERSION(C_SeaMonster, 23)
BOOST_CLASS_VERSION(C_Cart, 23)
BOOST_CLASS_EXPORT_KEY2(C_Coord, "C_Coord")
BOOST_CLASS_VERSION(C_Board, 23)
BOOST_CLASS_VERSION(C_Entity, 23)
BOOST_CLASS_VERSION(C_DirectionalEntity, 23)

// Writes the board and its pieces as a text archive. False (with the library's
// message in error) when the archive library refuses or the stream fails.
bool writeBoardArchive(std::ostream& out, C_Board& board, std::string* error = nullptr);
// Reads a board written by writeBoardArchive into board (normally a scratch board:
// the pieces it held before are not released, the caller clears it first). False
// with the message in error when the data is not a valid board archive.
bool readBoardArchive(std::istream& in, C_Board& board, std::string* error = nullptr);

#endif
