// Audio output on SDL: one stereo f32 stream; the sound system's mixer runs
// in SDL's callback thread.
#include <SDL.h>

#include <cstdio>

#include "platform/platform_audio.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
bool gSubsystem = false;
PlatformAudioCallback gCallback = nullptr;
void* gUser = nullptr;

void SDLCALL fill(void*, Uint8* stream, int len) {
  gCallback(gUser, reinterpret_cast<f32*>(stream), u32(len) / (2 * sizeof(f32)));
}

bool openOnce(u32* rate) {
  if (!gSubsystem) gSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!gSubsystem) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = fill;
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!gDevice) return false;
  *rate = u32(have.freq);
  return true;
}

bool sdlOpen(PlatformAudioCallback callback, void* user, u32* rate) {
  gCallback = callback;
  gUser = user;
  // A device that is busy at start-up often frees up a moment later.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt) SDL_Delay(100);
    if (openOnce(rate)) return true;
  }
  std::fprintf(stderr, "sound: no audio device (%s); using the dummy driver\n", SDL_GetError());
  // The dummy driver pulls the mixer at the real rate and discards it, so
  // the game behaves the same, only silent.
  if (gSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gSubsystem = false;
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (openOnce(rate)) return true;
  std::fprintf(stderr, "sound: no dummy audio driver either (%s); running silent\n",
               SDL_GetError());
  if (gSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gSubsystem = false;
  }
  return false;
}

void sdlStart() {
  if (gDevice) SDL_PauseAudioDevice(gDevice, 0);
}

void sdlLock() {
  if (gDevice) SDL_LockAudioDevice(gDevice);
}

void sdlUnlock() {
  if (gDevice) SDL_UnlockAudioDevice(gDevice);
}

void sdlClose() {
  if (gDevice) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  if (gSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gSubsystem = false;
}

const PlatformAudio kSdlAudio = {sdlOpen, sdlStart, sdlLock, sdlUnlock, sdlClose};

}  // namespace

const PlatformAudio* platformAudio() { return &kSdlAudio; }
