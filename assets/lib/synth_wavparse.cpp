// The generator reads espeak-ng's files with the game's own bounded WAVE
// parser: one parser, built into both the engine and the generator kit.
#include "engine/sound/wav.cpp"
