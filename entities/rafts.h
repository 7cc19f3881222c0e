/*
 * Declares two pieces of the sea: a raft that adds no data to C_Entity, and a monster that adds an
 * animation and its last step to a directional piece.
 */
#ifndef ENTITIES_RAFTS_H
#define ENTITIES_RAFTS_H

#include "framework/entity.h"

class C_Raft : public C_Entity
{
public:
    C_Raft(int x, int y, char ch, C_Board* board);
    C_Raft();

    static std::string getChars() { return "r"; }
    int getId() override { return EID_RAFT; }
    std::string getImage() override { return "tiles/raft.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

class C_SeaMonster : public C_DirectionalEntity
{
public:
    C_SeaMonster(int x, int y, char ch, C_Board* board);
    C_SeaMonster();

    static std::string getChars() { return "M"; }
    int getId() override { return EID_SEAMONSTER; }
    std::string getImage() override { return "tiles/seamonster.png"; }
    /* Points into the piece itself, so the pointer must not outlive it. */
    C_Animation* getAnimation() override { return &animation; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    C_Animation animation;
    /* A step as (dx, dy), not a board position. */
    C_Coord lastMove;
};

#endif
