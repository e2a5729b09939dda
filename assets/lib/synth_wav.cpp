// RIFF/WAVE files: the writer for the embedded sounds and a reader.
#include <cmath>
#include <cstdio>

#include "assets/formats/sound_format.h"
#include "assets/formats/wav.h"
#include "assets/lib/synth_kit.h"

namespace synth {

namespace {

// Bytes go out low first, as RIFF requires, whatever the host's byte order: 0x01020304 is stored
// as 04 03 02 01.
void put32(std::vector<u8>& b, u32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(u8(v >> (8 * i)));
}
void put16(std::vector<u8>& b, u16 v) {
  b.push_back(u8(v));
  b.push_back(u8(v >> 8));
}
// Copies exactly four bytes with no length check, so id must point to at least four readable
// bytes.
void putId(std::vector<u8>& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Full scale 1.0 gives 32767 and -1.0 gives -32767; louder input is clamped instead of wrapping to
// the opposite sign.
i16 toPcm(f32 v) {
  f64 x = std::lround(f64(v) * 32767.0);
  if (x > 32767) x = 32767;
  if (x < -32768) x = -32768;
  return i16(x);
}

}  // namespace

std::vector<u8> wavBytes(const Signal* ch, u32 count,
                         const std::vector<std::pair<std::string, std::string>>& extra) {
  // The first channel sets the length and rate for the whole file, so the other channels must hold
  // at least as many samples.
  const u32 frames = ch[0].size(), rate = ch[0].rate;
  std::vector<u8> b;
  putId(b, "RIFF");
  put32(b, 0);   // patched below
  putId(b, "WAVE");
  putId(b, "fmt ");
  put32(b, 16);
  put16(b, kWavFormatPcm);
  put16(b, u16(count));
  put32(b, rate);
  put32(b, rate * count * 2);
  put16(b, u16(count * 2));
  put16(b, 16);
  for (const auto& chunk : extra) {
    putId(b, chunk.first.c_str());
    put32(b, u32(chunk.second.size()));
    b.insert(b.end(), chunk.second.begin(), chunk.second.end());
    // RIFF chunks start at even offsets; the pad byte is left out of the chunk's own size.
    if (chunk.second.size() & 1) b.push_back(0);
  }
  putId(b, "data");
  put32(b, frames * count * 2);
  for (u32 i = 0; i < frames; ++i)
    for (u32 c = 0; c < count; ++c) put16(b, u16(toPcm(ch[c][i])));
  // The RIFF size leaves out its own id and size field, hence the 8.
  u32 riff = u32(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = u8(riff >> (8 * i));
  return b;
}

bool readWavFile(const std::string& path, Signal* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<u8> bytes;
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  WavFormat format;
  const u8* data;
  u32 size;
  if (!parseWav(bytes.data(), u32(bytes.size()), &format, &data, &size) ||
      format.bitsPerSample != 16 || format.channels == 0)
    return false;
  // Integer division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
  u32 frames = size / (2u * format.channels);
  *out = Signal(format.samplesPerSec, frames);
  for (u32 i = 0; i < frames; ++i) {
    const u8* p = data + size_t(i) * 2 * format.channels;
    // Only the first channel is kept. Dividing by 32768 maps -32768 to exactly -1.
    out->s[i] = f32(i16(u16(p[0] | p[1] << 8))) / 32768.0f;
  }
  return true;
}

}  // namespace synth
