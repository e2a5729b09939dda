#include "engine/sound_play.h"
void soundPlay(u16, f32, f32) {}
