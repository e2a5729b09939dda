/*
 * Turns requests for plain, positional and looping sounds into settings on mixer voices, which the
 * audio callback mixes on the device's thread. init opens the output, loads the bank so that
 * loaded slots claim runs of consecutive voice numbers, and starts the output last. A voice number
 * indexes two parallel tables: voices holds the game's record, voiceBuffers the mixer's voice.
 * Starting a sound stamps a record with its slot's counter, and the handle joins slot id and
 * stamp, so a handle stops matching once the record is freed or restarted.
 */
#include "engine/sound/sound.h"

#include <cstdio>
#include <cstring>

#include "assets/sound_data.h"

Sound* gSound = nullptr;

namespace {

void mixCallback(void* user, f32* stereo, u32 frames) {
  static_cast<SoundMixer*>(user)->mix(stereo, frames);
}

// Holds the device lock while the game thread changes voices.
class DeviceLock {
 public:
  // The callers pass primaryBuffer, which is null until the output has started; with no callback
  // to exclude, both ends then do nothing.
  explicit DeviceLock(const PlatformAudio* output) : output_(output) {
    if (output_) output_->lock();
  }
  ~DeviceLock() {
    if (output_) output_->unlock();
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  const PlatformAudio* output_;
};


// Gain, pan and Doppler pitch of a source heard from the listener.
struct Heard {
  f32 dist, gain, pan, pitch;
};

Heard hear(const Vec3& listener, const Vec3& listenerVelocity, const Vec3& right,
           const Vec3* position, const Vec3* velocity, f32 volume, f32 pitch, f32 range) {
  Heard h;
  Vec3 d = sub(*position, listener);
  h.dist = approxLength(&d);
  f32 q = h.dist / range;
  // At a distance equal to range q is 1 and the gain is half the volume; at twice the range it is
  // a fifth.
  h.gain = volume / (1.0f + q * q);
  // With a unit right vector this is the cosine of the angle to the listener's right: 1 fully
  // right, 0 ahead or behind. A source on the listener is centred instead of dividing by zero.
  h.pan = h.dist == 0.0f ? 0.0f : dot(d, right) / h.dist;
  // Doppler: the speed at which the source moves away from the listener.
  Vec3 rel = sub(velocity ? *velocity : Vec3{0, 0, 0}, listenerVelocity);
  f32 v = dot(rel, d);
  if (h.dist > 0.0f) v /= h.dist;
  // The cap is the double 4.99 itself, not its nearest float.
  f64 away = f64(v) > 4.99 ? 4.99 : f64(v);
  // Approaching at 5 units per tick or faster would divide by zero or flip
  // the sign: hold the pitch at 5 times.
  if (away < -4.0) away = -4.0;
  // At pitch 1, no relative motion gives 5 / 5 = 1, receding at the cap gives 5 / 9.99, about 0.5,
  // and approaching at 4 or more gives 5 / 1 = 5.
  h.pitch = f32(f64(pitch) * 5.0 / (5.0 + away));
  return h;
}

}  // namespace

// ------------------------------------------------------------ sample buffers

MixSample* createSampleBuffer(SoundMixer* device, const void* wav, u32 bytes, WavError* error) {
  WavFormat format;
  const u8* data;
  u32 size;
  if (!parseWav(wav, bytes, &format, &data, &size, error)) return nullptr;
  MixSample* buffer = device->createSample(format, size, error);
  if (!buffer) return nullptr;
  if (!fillSampleBuffer(device, buffer, data, size)) {
    if (error) *error = WavError::EmptyData;
    return nullptr;   // the mixer keeps the unused buffer until it is released
  }
  return buffer;
}

bool fillSampleBuffer(SoundMixer* device, MixSample* buffer, const void* data, u32 size) {
  if (!data || size == 0) return false;
  return device->fillSample(buffer, static_cast<const u8*>(data), size);
}

// ------------------------------------------------------------ device layer

template <u32 N>
SoundPlatform<N>::SoundPlatform(const PlatformAudio* out)
    : voiceCount(0), device(nullptr), primaryBuffer(nullptr), voiceBuffers(nullptr), output(out) {
  for (u32 i = 0; i < N; ++i) sampleBuffers[i] = nullptr;
}

template <u32 N>
SoundPlatform<N>::~SoundPlatform() {
  releaseDevice();
  delete[] voiceBuffers;
}

template <u32 N>
void SoundPlatform<N>::releaseDevice() {
  // The output is closed before the delete because its callback holds the mixer's address. The
  // sample and voice pointers cleared below refer to objects the mixer owns, so they die with it.
  if (device && output) output->close();
  primaryBuffer = nullptr;
  delete device;
  device = nullptr;
  for (u32 i = 0; i < N; ++i) sampleBuffers[i] = nullptr;
  for (u32 i = 0; i < voiceBufferCapacity; ++i) voiceBuffers[i] = nullptr;
}

// Opens the output (the platform tries its devices, then a dummy one) and
// loads the bank. The voice buffers are duplicated by the generic layer.
template <u32 N>
void SoundPlatform<N>::init() {
  releaseDevice();
  // The callback does not run before start, so the mixer can take the
  // device's rate after opening.
  device = new SoundMixer(44100);
  u32 rate = 0;
  if (output && output->open(mixCallback, device, &rate)) {
    device->setOutputRate(rate);
  } else {
    delete device;
    device = nullptr;
  }
  voiceCount = 0;
  loadBank();
  if (voiceCount > voiceBufferCapacity) {
    delete[] voiceBuffers;
    voiceBuffers = new MixVoice*[voiceCount];
    voiceBufferCapacity = voiceCount;
  }
  for (u32 i = 0; i < voiceBufferCapacity; ++i) voiceBuffers[i] = nullptr;
}

template <u32 N>
void SoundPlatform<N>::suspend() {}

template <u32 N>
void SoundPlatform<N>::resume() {
  init();
}

template <u32 N>
bool SoundPlatform<N>::loadSample(u16 id, const void* wav, u32 bytes, u8, u8) {
  if (!device || id >= N) return false;
  WavError why = WavError::None;
  sampleBuffers[id] = createSampleBuffer(device, wav, bytes, &why);
  if (!sampleBuffers[id]) {
    std::fprintf(stderr, "sound %u not loaded: %s\n", unsigned(id), wavErrorText(why));
    return false;
  }
  return true;
}

template <u32 N>
bool SoundPlatform<N>::declareSample(u16, u8, u8) {
  return true;
}

// ------------------------------------------------------------ generic layer

template <u32 N>
SoundGeneric<N>::SoundGeneric(const PlatformAudio* out)
    : SoundPlatform<N>(out), muted(0), listenerPosition{0, 0, 0}, listenerVelocity{0, 0, 0},
      listenerRight{0, 0, 0}, voices(nullptr) {
  std::memset(slots, 0, sizeof slots);
}

template <u32 N>
SoundGeneric<N>::~SoundGeneric() {
  delete[] voices;
  voices = nullptr;
  muted = 1;
  this->releaseDevice();
}

template <u32 N>
void SoundGeneric<N>::init() {
  for (SoundSlot& s : slots) {
    s.firstVoice = 0;
    s.voiceCount = 0;
  }
  SoundPlatform<N>::init();
  muted = 0;
  // The voice table is made once; it grows only if a later init (resume)
  // found more voices than the first, which had no device.
  if (voiceCount > voiceTableSize) {
    delete[] voices;
    voices = new SoundVoice[voiceCount];
    voiceTableSize = voiceCount;
  }
  for (u32 i = 0; i < voiceTableSize; ++i) voices[i] = SoundVoice{0, 0.0f, 0.0f, nullptr};
  for (u32 id = 0; id < N; ++id) {
    SoundSlot& s = slots[id];
    s.sequence = 0;
    for (u32 k = 0; k < s.voiceCount; ++k)
      if (device) voiceBuffers[s.firstVoice + k] = device->duplicate(sampleBuffers[id]);
  }
  // The output starts pulling only now, so the mixer never sees its tables
  // being built.
  if (device) {
    this->output->start();
    primaryBuffer = this->output;
  }
}

template <u32 N>
void SoundGeneric<N>::suspend() {
  DeviceLock lock(primaryBuffer);
  // Only one-shots are freed below. Loops keep their sequence, which is how resume tells which
  // ones to restart.
  muted = 1;
  for (const SoundSlot& s : slots)
    if (!s.loop)
      for (u32 k = 0; k < s.voiceCount; ++k) voices[s.firstVoice + k].sequence = 0;
}

// Runs init again (a fresh device) and restarts the loops that were busy.
// init frees every voice, so the busy loops are remembered across it.
template <u32 N>
void SoundGeneric<N>::resume() {
  u32 count = voiceTableSize;
  SoundVoice* kept = new SoundVoice[count ? count : 1];
  u16 sequences[N];
  for (u32 i = 0; i < count; ++i) kept[i] = voices[i];
  for (u32 id = 0; id < N; ++id) sequences[id] = slots[id].sequence;
  SoundPlatform<N>::resume();   // runs this class's init
  // The lock has to come after init, which closes the old output and sets primaryBuffer anew.
  DeviceLock lock(primaryBuffer);
  for (u32 id = 0; id < N; ++id) {
    SoundSlot& s = slots[id];
    // Counting goes on from the old value: if the slot stood at 7, its next start gets 8, so an
    // earlier handle with sequence 7 cannot name the new sound.
    s.sequence = sequences[id];
    if (!s.loop) continue;
    for (u32 k = 0; k < s.voiceCount; ++k) {
      u32 i = s.firstVoice + k;
      if (i >= count || kept[i].sequence == 0) continue;
      voices[i] = kept[i];
      if (MixVoice* b = bufferOf(i)) {
        b->setFrequency(mixFrequency(s.baseFrequency, kept[i].pitch));
        b->setVolume(mixVolumeFromGain(kept[i].volume));
        b->setCurrentPosition(0);
        b->play(true);
      }
    }
  }
  delete[] kept;
}

template <u32 N>
bool SoundGeneric<N>::loadSample(u16 id, const void* wav, u32 bytes, u8 loop, u8 voiceNum) {
  if (id >= N) return false;
  SoundSlot& s = slots[id];
  s.loop = loop;
  // Stays zero until the load succeeds, so a failed sample claims no voice numbers and searches
  // over its slot find nothing. Two slots of 2 and 3 voices get firstVoice 0 and 2, and voiceCount
  // ends at 5.
  s.voiceCount = 0;
  s.firstVoice = u16(voiceCount);
  if (!SoundPlatform<N>::loadSample(id, wav, bytes, loop, voiceNum)) return false;
  s.voiceCount = voiceNum;
  u32 rate = sampleBuffers[id]->rate;
  s.baseFrequency = rate ? f32(rate) : 22050.0f;
  voiceCount += voiceNum;
  return true;
}

template <u32 N>
bool SoundGeneric<N>::declareSample(u16 id, u8 loop, u8 voiceNum) {
  if (id >= N) return false;
  SoundSlot& s = slots[id];
  s.firstVoice = u16(voiceCount);
  s.loop = loop;
  s.voiceCount = voiceNum;
  voiceCount += voiceNum;
  return true;
}

template <u32 N>
MixVoice* SoundGeneric<N>::bufferOf(u32 voice) const {
  return voice < voiceCount ? voiceBuffers[voice] : nullptr;
}

template <u32 N>
u16 SoundGeneric<N>::nextSequence(SoundSlot* s) {
  ++s->sequence;
  // After 65535 the counter wraps to 0, which would mark the voice as free and break its handle,
  // so it skips to 1.
  if (s->sequence == 0) s->sequence = 1;
  return s->sequence;
}

template <u32 N>
SoundVoice* SoundGeneric<N>::findFreeVoice(const SoundSlot* s) {
  // A one-shot that plays to its end does not free its record: sequence returns to 0 only through
  // stop, stopLoop, suspend or init. Once each voice of a one-shot slot has been started, play
  // therefore usually falls through to oldestVoice.
  for (u32 k = 0; k < s->voiceCount; ++k)
    if (voices[s->firstVoice + k].sequence == 0) return &voices[s->firstVoice + k];
  return nullptr;
}

template <u32 N>
SoundVoice* SoundGeneric<N>::oldestVoice(const SoundSlot* s) {
  SoundVoice* best = nullptr;
  u16 bestAge = 0;
  for (u32 k = 0; k < s->voiceCount; ++k) {
    SoundVoice* v = &voices[s->firstVoice + k];
    // Subtracting in 16 bits survives the counter's wrap: with the slot at 3, a voice numbered
    // 65534 has age 5 and one numbered 2 has age 1, so the first is taken. A slot without voices
    // yields null.
    u16 age = u16(s->sequence - v->sequence);
    if (!best || age > bestAge) {
      best = v;
      bestAge = age;
    }
  }
  return best;
}

// Shared tail of play and play3D: takes a voice, numbers it and starts its
// buffer from the top.
template <u32 N>
SoundHandle SoundGeneric<N>::startVoice(u16 id, SoundVoice* v, f32 gain, f32 pitch, f32 pan) {
  SoundSlot& s = slots[id];
  // The callers hold the device lock, so the mixer cannot mix the voice while it is half set up. A
  // voice without a buffer is still numbered and gets a handle.
  MixVoice* b = bufferOf(voiceIndex(v));
  if (b) b->stop();
  v->sequence = nextSequence(&s);
  v->volume = gain;
  v->pitch = pitch;
  // A stolen loop voice no longer belongs to its old owner: otherwise that
  // owner's loop3D would retune, and its stopLoop stop, this new sound.
  v->owner = nullptr;
  if (b) {
    b->setFrequency(mixFrequency(s.baseFrequency, pitch));
    b->setVolume(mixVolumeFromGain(gain));
    b->setPan(mixPanFromBalance(pan));
    b->setCurrentPosition(0);
    b->play(s.loop != 0);
  }
  // Slot 27 at sequence 3 gives 0x001B0003. As the sequence is never 0 here, even slot 0 yields a
  // nonzero handle.
  return (u32(id) << 16) | v->sequence;
}

template <u32 N>
SoundHandle SoundGeneric<N>::play(u16 id, f32 volume, f32 pitch) {
  DeviceLock lock(primaryBuffer);
  if (muted || id >= N) return 0;
  const SoundSlot& s = slots[id];
  SoundVoice* v = findFreeVoice(&s);
  if (!v) v = oldestVoice(&s);
  if (!v) return 0;
  return startVoice(id, v, volume, pitch, 0.0f);
}

template <u32 N>
SoundHandle SoundGeneric<N>::play3D(const Vec3* position, const Vec3* velocity, u16 id,
                                    f32 volume, f32 pitch, f32 range) {
  DeviceLock lock(primaryBuffer);
  if (muted || id >= N) return 0;
  Heard h = hear(listenerPosition, listenerVelocity, listenerRight, position, velocity, volume,
                 pitch, range);
  // The negated comparison rejects a NaN gain too. At volume 1 the limit is reached where 1 + q *
  // q is 20, about 4.4 times the range.
  if (!(f64(h.gain) >= 0.05)) return 0;
  const SoundSlot& s = slots[id];
  SoundVoice* v = findFreeVoice(&s);
  if (!v) v = oldestVoice(&s);
  if (!v) return 0;
  return startVoice(id, v, h.gain, h.pitch, h.pan);
}

template <u32 N>
i32 SoundGeneric<N>::updateVoice3D(u16 id, SoundVoice* v, const void* owner, const Vec3* position,
                                   const Vec3* velocity, f32 volume, f32 pitch, f32 range,
                                   f32 minGain, bool restart) {
  Heard h = hear(listenerPosition, listenerVelocity, listenerRight, position, velocity, volume,
                 pitch, range);
  // In double: a float sum rounds a distance just short of 32 up to 2 ticks.
  f64 t = f64(h.dist) / 32.0 + 1.0;
  // A source at distance 100 gives 4.125 and so 4 ticks, one at 928 or beyond gives 30: distant
  // loops are refreshed less often.
  i32 ticks = t < 30.0 ? i32(t) : 30;   // also keeps NaN and huge distances off the cast
  // loop3D passes -1 when the owner already has a voice or gets a free one. For a takeover it
  // passes the busy voice's volume, so a quieter newcomer changes nothing and only learns when to
  // ask again.
  if (h.gain < minGain) return ticks;
  u32 index = voiceIndex(v);
  v->volume = h.gain;
  v->owner = owner;
  v->pitch = h.pitch;
  if (MixVoice* b = bufferOf(index)) {
    b->setFrequency(mixFrequency(slots[id].baseFrequency, h.pitch));
    b->setVolume(mixVolumeFromGain(h.gain));
    b->setPan(mixPanFromBalance(h.pan));
    if (restart) {
      b->setCurrentPosition(0);
      b->play(slots[id].loop != 0);
    }
  }
  return ticks;
}

template <u32 N>
i32 SoundGeneric<N>::loop3D(u16 id, const void* owner, const Vec3* position,
                            const Vec3* velocity, f32 volume, f32 pitch, f32 range) {
  DeviceLock lock(primaryBuffer);
  if (muted || id >= N || slots[id].voiceCount == 0) return 15;
  SoundSlot& s = slots[id];
  SoundVoice *match = nullptr, *freeVoice = nullptr, *quietest = nullptr;
  for (u32 k = 0; k < s.voiceCount; ++k) {
    SoundVoice* v = &voices[s.firstVoice + k];
    if (v->owner == owner) {
      match = v;
      break;
    }
    if (v->sequence == 0) {
      if (!freeVoice) freeVoice = v;
    } else if (!quietest || v->volume < quietest->volume) {
      quietest = v;
    }
  }
  // An owner whose voice was stopped under it starts afresh instead of
  // retuning a silent voice forever.
  if (match && match->sequence == 0) {
    freeVoice = match;
    match = nullptr;
  }
  if (match)
    return updateVoice3D(id, match, owner, position, velocity, volume, pitch, range, -1.0f, false);
  if (freeVoice) {
    // updateVoice3D does not number voices, so it happens here; left at 0, the voice would count
    // as free and be handed out again.
    freeVoice->sequence = nextSequence(&s);
    return updateVoice3D(id, freeVoice, owner, position, velocity, volume, pitch, range, -1.0f, true);
  }
  // With no match and no free voice the whole slot is busy, so quietest is set. A takeover changes
  // owner, level, pan and pitch without a restart: the sample plays on from its current position
  // under the same sequence.
  return updateVoice3D(id, quietest, owner, position, velocity, volume, pitch, range,
                       quietest->volume, false);
}

template <u32 N>
void SoundGeneric<N>::stopLoop(u16 id, const void* owner) {
  DeviceLock lock(primaryBuffer);
  if (muted || id >= N) return;
  const SoundSlot& s = slots[id];
  for (u32 k = 0; k < s.voiceCount; ++k) {
    SoundVoice* v = &voices[s.firstVoice + k];
    if (v->owner != owner) continue;
    v->sequence = 0;
    v->owner = nullptr;
    if (MixVoice* b = bufferOf(s.firstVoice + k)) b->stop();
    return;
  }
}

template <u32 N>
SoundVoice* SoundGeneric<N>::findVoice(SoundHandle handle) {
  if (handle == 0) return nullptr;
  u32 id = handle >> 16;
  u16 sequence = u16(handle & 0xffff);
  if (id >= N || sequence == 0) return nullptr;
  const SoundSlot& s = slots[id];
  for (u32 k = 0; k < s.voiceCount; ++k)
    if (voices[s.firstVoice + k].sequence == sequence) return &voices[s.firstVoice + k];
  return nullptr;
}

template <u32 N>
void SoundGeneric<N>::stop(SoundHandle handle) {
  DeviceLock lock(primaryBuffer);
  SoundVoice* v = findVoice(handle);
  if (!v) return;
  if (MixVoice* b = bufferOf(voiceIndex(v))) b->stop();
  v->sequence = 0;
  v->owner = nullptr;
}

template <u32 N>
void SoundGeneric<N>::setPitch(SoundHandle handle, f32 pitch) {
  DeviceLock lock(primaryBuffer);
  SoundVoice* v = findVoice(handle);
  if (!v) return;
  v->pitch = pitch;
  if (MixVoice* b = bufferOf(voiceIndex(v)))
    b->setFrequency(mixFrequency(slots[handle >> 16].baseFrequency, pitch));
}

template <u32 N>
void SoundGeneric<N>::setListener(const Vec3* position, const Vec3* right, f32 dt) {
  DeviceLock lock(primaryBuffer);
  // The velocity needs the previous position, so it is computed before listenerPosition is
  // overwritten: 6 units moved in a dt of 2 gives 3. dt must not be zero.
  Vec3 moved = sub(*position, listenerPosition);
  listenerVelocity = Vec3{moved.x / dt, moved.y / dt, moved.z / dt};
  listenerPosition = *position;
  listenerRight = *right;
}

template <u32 N>
void SoundGeneric<N>::setMuted(bool mute) {
  DeviceLock lock(primaryBuffer);
  for (const SoundSlot& s : slots) {
    // Muting silences voices but lets them play on. Unmuting restores only loops, from their
    // recorded gain; a one-shot stays silent until its level is next set.
    if (!s.loop && !mute) continue;
    for (u32 k = 0; k < s.voiceCount; ++k)
      if (MixVoice* b = bufferOf(s.firstVoice + k))
        b->setVolume(mute ? kMixVolumeSilent : mixVolumeFromGain(voices[s.firstVoice + k].volume));
  }
  muted = mute ? 1 : 0;
}

template <u32 N>
void SoundGeneric<N>::setVoiceFrequency(u32 voice, f32 baseFrequency, f32 pitch) {
  DeviceLock lock(primaryBuffer);
  if (MixVoice* b = bufferOf(voice)) b->setFrequency(mixFrequency(baseFrequency, pitch));
}

template <u32 N>
void SoundGeneric<N>::setVoiceVolume(u32 voice, f32 gain) {
  DeviceLock lock(primaryBuffer);
  // Changes the buffer only. The record keeps its earlier gain, and that is what setMuted and
  // resume put back on a loop.
  if (MixVoice* b = bufferOf(voice)) b->setVolume(mixVolumeFromGain(gain));
}

template <u32 N>
void SoundGeneric<N>::setVoicePan(u32 voice, f32 pan) {
  DeviceLock lock(primaryBuffer);
  if (MixVoice* b = bufferOf(voice)) b->setPan(mixPanFromBalance(pan));
}

template <u32 N>
void SoundGeneric<N>::setVoiceFrequency(const SoundVoice* voice, f32 baseFrequency, f32 pitch) {
  if (voice) setVoiceFrequency(voiceIndex(voice), baseFrequency, pitch);
}

template <u32 N>
void SoundGeneric<N>::setVoiceVolume(const SoundVoice* voice, f32 gain) {
  if (voice) setVoiceVolume(voiceIndex(voice), gain);
}

template <u32 N>
void SoundGeneric<N>::setVoicePan(const SoundVoice* voice, f32 pan) {
  if (voice) setVoicePan(voiceIndex(voice), pan);
}

// The member templates are defined in this .cpp, so other translation units link against these
// instantiations; another slot count would need its own pair.
template class SoundPlatform<kSoundBankSize>;
template class SoundGeneric<kSoundBankSize>;

// ------------------------------------------------------------ the game's bank

Sound::Sound(const PlatformAudio* out) : SoundGeneric<kSoundBankSize>(out) {
  // init reaches loadBank, which is pure virtual in the base classes, so it can run only here,
  // once the object under construction is a Sound.
  init();
}

void Sound::loadBank() {
  // Ids load in ascending order, so as long as the same samples load, each slot gets the same
  // voice range at every init. resume relies on this to put records back by index.
  for (u16 id = 0; id < kSoundBankSize; ++id)
    loadSample(id, gSoundFiles[id].bytes, gSoundFiles[id].size, kSoundBank[id].loop,
               kSoundBank[id].voices);
}
