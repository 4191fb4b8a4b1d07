/*
 * Defines the single Globals object that the game's code shares.
 */
#include "core/globals.h"

Globals global;
