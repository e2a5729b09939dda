#pragma once
// The sound system: 48 sample slots, each with a fixed number of voices that
// play copies of its sample; plain, positional and looping sounds addressed
// by handles; a listener for the positional rules. Reached through gSound.
//
// Layers (the template argument is the number of slots):
//   SoundPlatform<N>  the device: our mixer behind the platform's audio
//                     output, one sample buffer per slot, duplicated voices
//   SoundGeneric<N>   slots, voices, handles and the positional rules
//   Sound             the game's bank of 48 embedded sounds
//
// Every public operation runs on the game thread and holds the device lock
// for its duration; the device mixes on its own thread.
#include "assets/formats/sound_format.h"
#include "assets/formats/wav.h"
#include "base/math.h"
#include "base/types.h"
#include "engine/sound/mixer.h"
#include "platform/platform_audio.h"

// Index into the sample bank, each sample named by its role; the names
// convert to u16 wherever an id is expected.
struct SoundId {
  enum : u16 {
    Rotor = 0,
    RotorStrike = 1,
    SignalNote = 2,
    LogoBeat = 3,
    LogoUnfold = 4,
    LogoAccent = 5,
    Click = 6,
    Beep = 7,
    LockTone = 8,
    MusicStory = 9,
    MusicMenu = 10,
    MusicBook = 11,
    MusicGame = 12,
    TitleJingle = 13,
    GasHiss = 14,
    KnockSkid = 15,
    DeathCry = 16,
    HurtCry = 17,
    StallSputter = 18,
    PoliceRadio = 19,
    Refusal = 20,
    SpeedboatEngine = 21,
    CarEngine = 22,
    JetEngine = 23,
    MotorcycleEngine = 24,
    PoliceEngine = 25,
    HeavyEngine = 26,
    Explosion = 27,
    GlassBreak = 28,
    Bounce = 29,
    MetalHit = 30,
    DebrisHit = 31,
    MachineGun = 32,
    CannonShot = 33,
    MissileFlight = 34,
    Pickup = 35,
    Gunshot = 36,
    Splash = 37,
    Wind = 38,
    BombWhistle = 39,
    MissileWarning = 40,
    MissionComplete = 41,
    MissionFailed = 42,
    LockConfirmed = 43,
    TargetDestroyed = 44,
    LandingConfirmed = 45,
    LowWarning = 46,
    TargetEscaping = 47,
  };
  u16 value;
  constexpr SoundId(u16 id = 0) : value(id) {}
  constexpr operator u16() const { return value; }
};

// (SoundId << 16) | the voice's sequence; 0 means no sound. Valid until the
// voice is reused.
typedef u32 SoundHandle;

struct SoundSlot {
  f32 baseFrequency;   // the sample's rate in Hz (22050 when unknown)
  u16 firstVoice;
  u16 sequence;        // counter of starts; never 0 after the first
  u8 loop;             // 1: the sample always plays looping
  u8 voiceCount;
};

struct SoundVoice {
  u16 sequence;        // the slot's sequence at this voice's start; 0 = free
  f32 volume;          // the gain it was last given
  f32 pitch;           // the pitch it was last given, Doppler included
  const void* owner;   // the loop3D owner holding it, or null
};

// The device layer: opens the platform's audio output with our mixer behind
// it, loads sample buffers and duplicates voices.
template <u32 N>
class SoundPlatform {
 public:
  explicit SoundPlatform(const PlatformAudio* output);
  virtual ~SoundPlatform();
  SoundPlatform(const SoundPlatform&) = delete;
  SoundPlatform& operator=(const SoundPlatform&) = delete;

  virtual void init();
  virtual void loadBank() = 0;
  virtual void suspend();
  virtual void resume();
  virtual bool loadSample(u16 id, const void* wav, u32 bytes, u8 loop, u8 voices);
  virtual bool declareSample(u16 id, u8 loop, u8 voices);

  u32 voiceCount;                      // voices declared so far
  SoundMixer* device;                  // null when no audio output opened
  const PlatformAudio* primaryBuffer;  // the output while it runs, else null
  MixSample* sampleBuffers[N];         // one per SoundId, null when not loaded
  MixVoice** voiceBuffers;             // voiceCount duplicates (null for a declared slot)
  const PlatformAudio* output;         // the platform's audio; null runs silent

 protected:
  void releaseDevice();
  u32 voiceBufferCapacity = 0;
};

template <u32 N>
class SoundGeneric : public SoundPlatform<N> {
 public:
  using SoundPlatform<N>::voiceCount;
  using SoundPlatform<N>::device;
  using SoundPlatform<N>::primaryBuffer;
  using SoundPlatform<N>::sampleBuffers;
  using SoundPlatform<N>::voiceBuffers;

  explicit SoundGeneric(const PlatformAudio* output);
  ~SoundGeneric() override;

  void init() override;
  void suspend() override;
  void resume() override;
  bool loadSample(u16 id, const void* wav, u32 bytes, u8 loop, u8 voices) override;
  bool declareSample(u16 id, u8 loop, u8 voices) override;

  // A non-positional sound (menus, the helicopter's own sounds, music,
  // voices). 0 while muted or when the slot has no voice.
  SoundHandle play(u16 id, f32 volume, f32 pitch);
  // A positional one-shot; range is the distance at which the gain halves.
  // A null velocity is a source at rest.
  SoundHandle play3D(const Vec3* position, const Vec3* velocity, u16 id, f32 volume, f32 pitch,
                     f32 range);
  // Keeps one voice of the sample sounding for owner; returns the ticks
  // after which to call again.
  i32 loop3D(u16 id, const void* owner, const Vec3* position, const Vec3* velocity, f32 volume,
             f32 pitch, f32 range);
  void stopLoop(u16 id, const void* owner);
  void stop(SoundHandle handle);
  void setPitch(SoundHandle handle, f32 pitch);
  void setListener(const Vec3* position, const Vec3* right, f32 dt);
  void setMuted(bool mute);

  // Takes no device lock: it reads only the slot table and the voices'
  // sequence numbers, which the game thread alone writes; the audio callback
  // touches the mixer's buffers, never these. Callers that go on to change a
  // buffer hold the lock themselves.
  SoundVoice* findVoice(SoundHandle handle);
  void setVoiceFrequency(u32 voice, f32 baseFrequency, f32 pitch);
  void setVoiceVolume(u32 voice, f32 gain);
  void setVoicePan(u32 voice, f32 pan);
  void setVoiceFrequency(const SoundVoice* voice, f32 baseFrequency, f32 pitch);
  void setVoiceVolume(const SoundVoice* voice, f32 gain);
  void setVoicePan(const SoundVoice* voice, f32 pan);

  SoundVoice* findFreeVoice(const SoundSlot* slot);
  SoundVoice* oldestVoice(const SoundSlot* slot);
  // The positional update shared by loop3D: gain, pan and Doppler pitch;
  // changes nothing when the gain is below minGain; starts the voice from
  // position 0 when restart is set. Returns the ticks to the next call.
  i32 updateVoice3D(u16 id, SoundVoice* voice, const void* owner, const Vec3* position,
                    const Vec3* velocity, f32 volume, f32 pitch, f32 range, f32 minGain,
                    bool restart);

  u8 muted;
  Vec3 listenerPosition;
  Vec3 listenerVelocity;
  Vec3 listenerRight;
  SoundSlot slots[N];
  SoundVoice* voices;

 private:
  u32 voiceIndex(const SoundVoice* voice) const { return u32(voice - voices); }
  MixVoice* bufferOf(u32 voice) const;
  u16 nextSequence(SoundSlot* slot);
  SoundHandle startVoice(u16 id, SoundVoice* voice, f32 gain, f32 pitch, f32 pan);
  u32 voiceTableSize = 0;
};

// The game's sound system with its bank of 48 embedded sounds.
class Sound : public SoundGeneric<kSoundBankSize> {
 public:
  // A null output runs silent (every play returns 0).
  explicit Sound(const PlatformAudio* output = nullptr);
  void loadBank() override;
};

extern Sound* gSound;

// Sample buffers from embedded files. createSampleBuffer parses the file,
// bounded by `bytes`, makes a buffer in its format and fills it; null (with
// the reason in *error) when it cannot be played.
MixSample* createSampleBuffer(SoundMixer* device, const void* wav, u32 bytes,
                              WavError* error = nullptr);
bool fillSampleBuffer(SoundMixer* device, MixSample* buffer, const void* data, u32 size);
