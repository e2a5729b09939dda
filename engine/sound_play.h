#pragma once
// The one call the delayed sounds make into the sound system; forwards to
// Sound::play once that lands.
#include "engine/types.h"
void soundPlay(u16 id, f32 volume, f32 pitch);
