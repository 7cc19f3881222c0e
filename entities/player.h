#ifndef ENTITIES_PLAYER_H
#define ENTITIES_PLAYER_H

#include "framework/entity.h"

class C_Player : public C_Entity
{
public:
    C_Player(int x, int y, char ch, C_Board* board);
    C_Player();

    static std::string getChars() { return "@"; }
    int getId() override { return EID_PLAYER; }
    std::string getImage() override { return "tiles/player.png"; }
    int getCollectedChests() const { return collectedChests; }
    int getItemId() const { return itemId; }
    bool isSleeping() const { return sleeping; }
    void setSleeping(bool s) { sleeping = s; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    int collectedChests;
    int itemId;
    bool sleeping;
};

#endif
