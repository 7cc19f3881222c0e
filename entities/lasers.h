#pragma once

#include "framework/entity.h"
#include <vector>

class C_LaserBeam;

// An emitter that lays a beam of beam cells in the direction it faces, through
// floors, along mirrors and across open doors, until something stops it.
class C_Laser : public C_DirectionalEntity
{
public:
    C_Laser(int x, int y, char ch, C_Board* board);
    C_Laser();

    static std::string getChars() { return "',Kk"; }
    int getId() override { return EID_LASER; }
    std::string getImage() override { return "tiles/laser.png"; }
    bool canPass(int groundId) override;
    void init() override;
    // Traces the whole path again, reusing the cells that still fit.
    void update() override;
    void toggle(C_Entity* activator) override;
    void deinit() override;
    void postMove(bool pushed, int flags) override;
    C_DrawList getDrawList(C_Rect src, C_Rect dst) override;

    // Whether the beam may occupy (x, y) arriving in *dir from prev (null for the
    // first cell). Turns *dir on a mirror and acts on what it meets there.
    bool canPlaceBeam(int x, int y, C_Coord* dir, C_LaserBeam* prev);
    // Cuts the path (null: this laser's own) at the first occurrence of the cell.
    bool removeBeam(C_LaserBeam* cell, std::vector<C_LaserBeam*>* path);
    // Takes one cell out of this laser's path entirely.
    void removeSingleBeam(C_LaserBeam* cell);
    // Takes the whole beam path away.
    void removeBeams();
    const std::vector<C_LaserBeam*>& getBeams() const { return beams; }
    // Rank among the lasers made in this run, older first.
    unsigned long getSerial() const { return serial; }

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

protected:
    friend class boost::serialization::access;
    std::vector<C_LaserBeam*> beams;

private:
    // One pass of the trace; false when it ended the game.
    bool trace();
    void dropOldCells(std::vector<C_LaserBeam*>& old);
    void takeOffBoard(C_LaserBeam* cell);
    unsigned long serial;
};
