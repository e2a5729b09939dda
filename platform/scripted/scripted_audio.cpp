// Audio output for tests: opening succeeds unless a test said otherwise;
// nothing mixes on its own.
#include "platform/scripted/scripted_audio.h"

#include "platform/platform_audio.h"

namespace {

bool gAvailable = true;
bool gOpen = false;
bool gStarted = false;
u32 gOpenCount = 0;
PlatformAudioCallback gCallback = nullptr;
void* gUser = nullptr;

bool scriptedOpen(PlatformAudioCallback callback, void* user, u32* rate) {
  // Counted before the availability check, so refused opens count too.
  ++gOpenCount;
  if (!gAvailable) return false;
  gCallback = callback;
  gUser = user;
  gOpen = true;
  // A reopened device mixes nothing until it is started again.
  gStarted = false;
  *rate = 44100;
  return true;
}

// Starting without an open device leaves this false, so scriptedAudioPull keeps refusing.
void scriptedStart() { gStarted = gOpen; }
// Nothing to exclude: the callback runs only inside scriptedAudioPull, on the caller's own thread.
void scriptedLock() {}
void scriptedUnlock() {}

void scriptedClose() {
  gOpen = false;
  gStarted = false;
  // Forgets the callback and its user pointer, so no later pull can reach them.
  gCallback = nullptr;
  gUser = nullptr;
}

const PlatformAudio kScriptedAudio = {scriptedOpen, scriptedStart, scriptedLock, scriptedUnlock,
                                      scriptedClose};

}  // namespace

const PlatformAudio* platformAudio() { return &kScriptedAudio; }

void scriptedAudioSetAvailable(bool available) { gAvailable = available; }

bool scriptedAudioPull(f32* stereo, u32 frames) {
  if (!gStarted || !gCallback) return false;
  gCallback(gUser, stereo, frames);
  return true;
}

u32 scriptedAudioOpenCount() { return gOpenCount; }
