#pragma once
// RIFF/WAVE parsing for the embedded sounds. The walk is bounded by the
// bytes actually present as well as by the file's own RIFF size, so a size
// field that lies never makes the loader read past the buffer.
#include "base/types.h"

struct WavFormat {
  u16 formatTag = 0;        // 1 = PCM
  u16 channels = 0;
  u32 samplesPerSec = 0;
  u32 avgBytesPerSec = 0;
  u16 blockAlign = 0;
  u16 bitsPerSample = 0;    // a 14-byte record has none: taken as 16
};

enum class WavError : u8 {
  None,
  TooShort,          // fewer than 12 bytes
  NotRiff,           // first word is not "RIFF"
  NotWave,           // third word is not "WAVE"
  ChunkPastEnd,      // a chunk's size runs past the end of the file
  FormatTooShort,    // a "fmt " chunk of fewer than 14 bytes
  MissingFormat,     // the chunks ended without a "fmt " chunk
  MissingData,       // the chunks ended without a "data" chunk
  UnsupportedFormat, // not 8/16-bit PCM, 1-2 channels, 100-200000 Hz, or a wrong block align
  EmptyData          // no whole sample frame in "data"
};

const char* wavErrorText(WavError error);

// The first "fmt " and the first "data" chunk, in either order. `format`
// is decoded (little-endian); `data` points into `wav`. On failure the
// outputs are zero and *error (when given) says why.
bool parseWav(const void* wav, u32 bytes, WavFormat* format, const u8** data,
              u32* dataSize, WavError* error = nullptr);

// A format the mixer can play: PCM, 8 or 16 bits, 1 or 2 channels,
// 100 to 200000 samples per second, block align = channels x bytes.
bool wavFormatPlayable(const WavFormat& format);
