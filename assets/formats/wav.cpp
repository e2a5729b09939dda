/*
 * Finds the format record and the samples inside a RIFF/WAVE file held in memory, without copying
 * the samples. parseWav checks the 12-byte header, then walks the chunks until it has both parts.
 * It accepts any format tag and even an empty "data" chunk, so wavFormatPlayable is a separate
 * test on the decoded format, and the length needs its own check.
 */
#include "assets/formats/wav.h"

#include <cstring>

#include "assets/formats/sound_format.h"

namespace {

// Built from single bytes, so neither the host's byte order nor the alignment of p matters.
u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
u16 readU16(const u8* p) { return u16(p[0] | p[1] << 8); }

bool fail(WavError why, WavError* error) {
  if (error) *error = why;
  return false;
}

}  // namespace

const char* wavErrorText(WavError error) {
  switch (error) {
    case WavError::None: return "no error";
    case WavError::TooShort: return "file shorter than a RIFF header";
    case WavError::NotRiff: return "not a RIFF file";
    case WavError::NotWave: return "not a WAVE file";
    case WavError::ChunkPastEnd: return "a chunk runs past the end of the file";
    case WavError::FormatTooShort: return "\"fmt \" chunk shorter than 14 bytes";
    case WavError::MissingFormat: return "no \"fmt \" chunk";
    case WavError::MissingData: return "no \"data\" chunk";
    case WavError::UnsupportedFormat: return "unsupported sample format";
    case WavError::EmptyData: return "\"data\" chunk holds no sample";
  }
  return "unknown error";
}

bool parseWav(const void* wav, u32 bytes, WavFormat* format, const u8** data, u32* dataSize,
              WavError* error) {
  *format = WavFormat{};
  *data = nullptr;
  *dataSize = 0;
  if (error) *error = WavError::None;
  const u8* p = static_cast<const u8*>(wav);
  if (!p || bytes < 12) return fail(WavError::TooShort, error);
  if (std::memcmp(p, "RIFF", 4) != 0) return fail(WavError::NotRiff, error);
  if (std::memcmp(p + 8, "WAVE", 4) != 0) return fail(WavError::NotWave, error);

  // 64-bit offsets: a size near 4 GiB must not wrap around.
  u64 end = u64(8) + readU32(p + 4);
  // A RIFF size smaller than the buffer also counts: bytes after it are not searched.
  if (end > bytes) end = bytes;
  bool haveFormat = false, haveData = false;
  // Decoded into locals first, so a failure later in the walk leaves the caller's outputs zero.
  WavFormat fmt;
  const u8* dataPtr = nullptr;
  u32 dataLen = 0;
  // Fewer than 8 bytes left cannot hold a chunk header; they end the walk without a ChunkPastEnd
  // error.
  for (u64 at = 12; at + 8 <= end;) {
    const u8* chunk = p + at;
    u32 size = readU32(chunk + 4);
    u64 contentEnd = at + 8 + u64(size);
    if (contentEnd > end) return fail(WavError::ChunkPastEnd, error);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 14) return fail(WavError::FormatTooShort, error);
      if (!haveFormat) {
        const u8* c = chunk + 8;
        fmt.formatTag = readU16(c);
        fmt.channels = readU16(c + 2);
        fmt.samplesPerSec = readU32(c + 4);
        fmt.avgBytesPerSec = readU32(c + 8);
        fmt.blockAlign = readU16(c + 12);
        fmt.bitsPerSample = size >= 16 ? readU16(c + 14) : 16;
        haveFormat = true;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveData) {
        dataPtr = chunk + 8;
        dataLen = size;
        haveData = true;
      }
    }
    // Stops at once, so chunks after the second of the pair are not checked.
    if (haveFormat && haveData) {
      *format = fmt;
      *data = dataPtr;
      *dataSize = dataLen;
      return true;
    }
    // Content is padded to an even length: a 5-byte chunk at 12 ends at 25, and the next starts at
    // 26.
    at = contentEnd + (size & 1);
  }
  // With both chunks absent, the missing format is the one reported.
  return fail(haveFormat ? WavError::MissingData : WavError::MissingFormat, error);
}

bool wavFormatPlayable(const WavFormat& f) {
  if (f.formatTag != kWavFormatPcm) return false;
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return false;
  // For example, 16-bit stereo needs 2 x 2 = 4 bytes per frame.
  return f.blockAlign == f.channels * (f.bitsPerSample / 8);
}
