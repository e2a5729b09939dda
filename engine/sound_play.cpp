#include "engine/sound_play.h"

#include "engine/sound/sound.h"

// Tests of the core may run without a sound system.
void soundPlay(u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play(id, volume, pitch);
}
