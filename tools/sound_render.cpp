// Plays sounds of the bank through the mixer into WAVE files (44100 Hz
// stereo), to listen to them or measure them.
//   sound_render <id> <out.wav> [volume] [pitch] [pan] [seconds]
//   sound_render --all <folder>     every id as <folder>/<id>-<name>.wav
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/formats/sound_format.h"
#include "engine/sound/sound_tools.h"

namespace {

bool renderOne(u16 id, const std::string& path, const SoundRender& how) {
  std::vector<f32> stereo;
  if (!renderSound(id, how, &stereo)) {
    std::fprintf(stderr, "sound_render: sound %u does not load\n", unsigned(id));
    return false;
  }
  if (!writeStereoWav(path.c_str(), stereo, how.outputRate)) {
    std::fprintf(stderr, "sound_render: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--all") == 0) {
    bool ok = true;
    for (u16 id = 0; id < kSoundBankSize; ++id) {
      char name[512];
      std::snprintf(name, sizeof name, "%s/%02u-%s.wav", argv[2], unsigned(id), kSoundBank[id].name);
      ok = renderOne(id, name, SoundRender{}) && ok;
    }
    return ok ? 0 : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_render <id> <out.wav> [volume] [pitch] [pan] [seconds]\n"
                         "       sound_render --all <folder>\n");
    return 2;
  }
  SoundRender how;
  if (argc > 3) how.volume = f32(std::atof(argv[3]));
  if (argc > 4) how.pitch = f32(std::atof(argv[4]));
  if (argc > 5) how.pan = f32(std::atof(argv[5]));
  if (argc > 6) how.seconds = std::atof(argv[6]);
  return renderOne(u16(std::atoi(argv[1])), argv[2], how) ? 0 : 1;
}
