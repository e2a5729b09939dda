// libFuzzer target for the sound loader: any bytes go through parseWav and
// createSampleBuffer, and a file that loads is mixed for a moment at a
// frequency taken from the input. Built only with clang (tests/fuzz):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ && cmake --build build-fuzz --target fuzz_wav
//   build-fuzz/tests/fuzz/fuzz_wav -max_total_time=300 corpus/
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/formats/wav.h"
#include "engine/sound/mixer.h"
#include "engine/sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // An exact-size heap copy, so that a read one byte past the file is seen.
  std::vector<u8> file(bytes, bytes + size);
  const u32 n = u32(size);
  WavFormat format;
  const u8* data;
  u32 dataSize;
  if (parseWav(file.data(), n, &format, &data, &dataSize)) {
    if (data < file.data() || data + dataSize > file.data() + size) __builtin_trap();
  }
  SoundMixer mixer(44100);
  MixSample* sample = createSampleBuffer(&mixer, file.data(), n);
  if (!sample) return 0;
  MixVoice* voice = mixer.duplicate(sample);
  u32 freq = size >= 4 ? u32(bytes[size - 1]) << 10 | bytes[size - 2] : 22050;
  voice->setFrequency(i32(freq));
  voice->play(size & 1);
  f32 out[2 * 256];
  mixer.mix(out, 256);
  return 0;
}
