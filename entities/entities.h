#pragma once

// Every piece class of the game, one header per group of related kinds (the
// list of kinds, with their ids, is framework/kinds.h):
#include "entities/player.h"                         // C_Player
#include "entities/blocks.h"                         // C_StaticBlock, C_PushBlock
#include "entities/slantedwall.h"                    // C_SlantedWall
#include "entities/balls_balloons.h"                 // C_BlackBall, C_Balloon
#include "entities/chests_stairs_floors.h"           // C_Chest, C_Stairs, C_Goal, C_Pickaxe, C_Fire, C_Hole, C_Ice
#include "entities/spiders_spikemonsters.h"          // C_Spider, C_SpikeMonster
#include "entities/smartmonster.h"                   // C_SmartMonster (hands, hawks, evil blocks)
#include "entities/turrets_fireballs.h"              // C_Turret, C_Fireball
#include "entities/arrows.h"                         // C_Arrow, C_ArrowPassage
#include "entities/levers_plates_buttons.h"          // C_Lever, C_PressurePlate, C_PushButton
#include "entities/doors_drawbridges.h"              // C_Door, C_Drawbridge
#include "entities/fences_generators.h"              // C_Fence, C_Generator
#include "entities/lasers.h"                         // C_Laser
#include "entities/laserbeam.h"                      // C_LaserBeam
#include "entities/sea_whirlpools.h"                 // C_Sea, C_Whirlpool
#include "entities/rafts_seamonsters.h"              // C_Raft, C_SeaMonster
#include "entities/belts_fastforward.h"              // C_ConveyorBelt, C_FastForward
#include "entities/carts_cranes.h"                   // C_Cart, C_Crane
#include "entities/gravity_onewaydoors_fallfloors.h" // C_GravityShift, C_OneWayDoor, C_FallFloor
