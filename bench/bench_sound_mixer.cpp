// Cost of the mixer's callback with every one of the 81 voices sounding
// (the worst case the bank allows), at normal pitch and with every voice
// pitched up two and four times (reading faster costs more taps).
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/sound/sound.h"
#include "platform/platform_audio.h"
#include "platform/scripted/scripted_audio.h"

namespace {

f64 msPerCallback(Sound& sound, f32 pitch) {
  for (u16 id = 0; id < kSoundBankSize; ++id)
    for (u32 k = 0; k < kSoundBank[id].voices; ++k) {
      SoundHandle h = sound.play(id, 1.0f, pitch);
      // Loops keep sounding; one-shots are restarted below when they end.
      (void)h;
    }
  std::vector<f32> out(2 * 1024);
  const int calls = 400;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    if (i % 20 == 0)
      for (u32 v = 0; v < sound.voiceCount; ++v)
        if (!sound.voiceBuffers[v]->playing()) sound.voiceBuffers[v]->play(false);
    sound.device->mix(out.data(), 1024);
  }
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<f64, std::milli>(t1 - t0).count() / calls;
}

}  // namespace

int main() {
  Sound sound(platformAudio());
  if (!sound.device) {
    std::printf("no mixer\n");
    return 1;
  }
  const f64 budget = 1024.0 / sound.device->outputRate() * 1000.0;
  f64 normal = msPerCallback(sound, 1.0f);
  f64 twice = msPerCallback(sound, 2.0f);
  f64 fast = msPerCallback(sound, 4.0f);
  std::printf("mixer: %u voices, 1024 frames per callback (%.1f ms of sound)\n", sound.voiceCount, budget);
  std::printf("  pitch 1: %.3f ms per callback (%.1f%% of real time)\n", normal, 100 * normal / budget);
  std::printf("  pitch 2: %.3f ms per callback (%.1f%% of real time)\n", twice, 100 * twice / budget);
  std::printf("  pitch 4: %.3f ms per callback (%.1f%% of real time)\n", fast, 100 * fast / budget);
  return 0;
}
