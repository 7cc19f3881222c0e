#ifndef ENTITIES_ENTITIES_H
#define ENTITIES_ENTITIES_H

// Every piece class of the game.
#include "entities/player.h"
#include "entities/blocks.h"
#include "entities/slantedwall.h"
#include "entities/balls.h"
#include "entities/items.h"
#include "entities/spiders.h"
#include "entities/smartmonster.h"
#include "entities/turret.h"
#include "entities/arrows.h"
#include "entities/switches.h"
#include "entities/doors.h"
#include "entities/fences.h"
#include "entities/lasers.h"
#include "entities/laserbeam.h"
#include "entities/water.h"
#include "entities/rafts.h"
#include "entities/belts.h"
#include "entities/carts.h"
#include "entities/gravity.h"

#endif
