#ifndef ENTITIES_LASERS_H
#define ENTITIES_LASERS_H

#include "framework/entity.h"
#include <vector>

class C_LaserBeam;

class C_Laser : public C_DirectionalEntity
{
public:
    C_Laser(int x, int y, char ch, C_Board* board);
    C_Laser();

    static std::string getChars() { return "',Kk"; }
    int getId() override { return EID_LASER; }
    std::string getImage() override { return "tiles/laser.png"; }
    // Takes the whole beam path away.
    void removeBeams();
    const std::vector<C_LaserBeam*>& getBeams() const { return beams; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    std::vector<C_LaserBeam*> beams;
};

#endif
