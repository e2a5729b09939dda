#pragma once
// The one call the delayed sounds make into the sound system: Sound::play
// on gSound (nothing without one).
#include "engine/types.h"
void soundPlay(u16 id, f32 volume, f32 pitch);
