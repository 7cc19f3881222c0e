#pragma once

#include "framework/kinds.h"

// Board dimensions and tile size shared by the rules, the drawing and the files.
const int BOARD_WIDTH = 32;
const int BOARD_HEIGHT = 24;
const int TILE_SIZE = 32;

// Number of per-class lists a board keeps: index 0 (empty cell) plus one per
// kind of piece (ids 1..40).
const int NUM_ENTITY_TYPES = KIND_COUNT + 1;

// Class version written for the versioned archive classes (board, entity bases
// and the pieces that carry older layouts).
const unsigned int ARCHIVE_VERSION = 23;
