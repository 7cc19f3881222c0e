#ifndef ENTITIES_ARROWS_H
#define ENTITIES_ARROWS_H

#include "framework/entity.h"

class C_Arrow : public C_DirectionalEntity
{
public:
    C_Arrow(int x, int y, char ch, C_Board* board);
    C_Arrow();

    static std::string getChars() { return "<>^v"; }
    int getId() override { return EID_ARROW; }
    std::string getImage() override { return "tiles/arrows.png"; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

class C_ArrowPassage : public C_DirectionalEntity
{
public:
    C_ArrowPassage(int x, int y, char ch, C_Board* board);
    C_ArrowPassage();

    static std::string getChars() { return "+-|"; }
    int getId() override { return EID_ARROWPASSAGE; }
    std::string getImage() override { return "tiles/arrowpassages.png"; }
    bool onGround() override;

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
};

#endif
