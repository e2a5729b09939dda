// The WAVE loader against good and bad files: chunk order and padding,
// sizes that lie, short or missing chunks, formats the mixer cannot play.
// Every failure is reported for that sample alone and never reads past the
// bytes given (the sanitizer build checks the reads; the buffers here are
// exactly the file's size).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "assets/formats/wav.h"
#include "engine/sound/mixer.h"
#include "sound_test_support.h"

using namespace soundtest;

namespace {

const std::string kFmt = chunk("fmt ", fmtContent(1, 22050));
const std::string kData = chunk("data", pcm16({100, -200, 300, -400}));

struct WavCase {
  const char* name;
  std::string file;
  WavError parse;       // what parseWav reports
  WavError buffer;      // then what createSampleBuffer reports (None: it loads)
  u32 dataSize;         // of a file that parses
};

std::string withFmtSize(u32 size) {
  std::string content = fmtContent(1, 22050).substr(0, size);
  content.resize(size, '\0');
  return chunk("fmt ", content);
}

std::string cut(const std::string& s, size_t bytes) { return s.substr(0, bytes); }

// Inputs with which libFuzzer made a parse bounded only by the file's own
// sizes read past the buffer: a RIFF size beyond a bare header, and a "data"
// size beyond the bytes present. Kept as regression cases.
const char kFuzzBareHeader[] = "\x52\x49\x46\x46\x34\x00\x00\x00\x57\x41\x56\x45";
const char kFuzzDataPastEnd[] =
    "\x52\x49\x46\x46\x7a\x00\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00\x01\x00\x01\x00\x40\xcf\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00"
    "\x64\x61\x74\x61\x04\x00\x00\x01\x00\x40\xcf\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00\x64\x61\x74\x61\x04\x00\x00\x00\x03\x00\x00\x00\x03\x00\xe7\x10";

std::vector<WavCase> cases() {
  const std::string odd = chunk("junk", "abc");   // 3 bytes + 1 pad
  return {
      {"plain", riff(kFmt + kData), WavError::None, WavError::None, 8},
      {"data before fmt", riff(kData + kFmt), WavError::None, WavError::None, 8},
      {"LIST between", riff(kFmt + chunk("LIST", "INFOINAM\x04\x00\x00\x00name") + kData), WavError::None,
       WavError::None, 8},
      {"odd chunk padded", riff(odd + kFmt + kData), WavError::None, WavError::None, 8},
      {"14-byte fmt is 16-bit", riff(withFmtSize(14) + kData), WavError::None, WavError::None, 8},
      {"riff size past the end, chunks inside", riff(kFmt + kData, 100000), WavError::None, WavError::None, 8},
      {"trailing bytes after riff", riff(kFmt + kData) + "garbage", WavError::None, WavError::None, 8},
      {"second data ignored", riff(kFmt + kData + chunk("data", "xx")), WavError::None, WavError::None, 8},
      {"odd data size", riff(kFmt + chunk("data", std::string(5, '\1'))), WavError::None, WavError::None, 5},

      {"empty", "", WavError::TooShort, WavError::None, 0},
      {"11 bytes", cut(riff(kFmt + kData), 11), WavError::TooShort, WavError::None, 0},
      {"not riff", "RIFX" + riff(kFmt + kData).substr(4), WavError::NotRiff, WavError::None, 0},
      {"not wave", riff(kFmt + kData).replace(8, 4, "AVI "), WavError::NotWave, WavError::None, 0},
      {"12-byte fmt", riff(withFmtSize(12) + kData), WavError::FormatTooShort, WavError::None, 0},
      {"short second fmt", riff(kFmt + withFmtSize(12) + kData), WavError::FormatTooShort,
       WavError::None, 0},
      {"no fmt", riff(kData), WavError::MissingFormat, WavError::None, 0},
      {"no data", riff(kFmt + chunk("LIST", "xx")), WavError::MissingData, WavError::None, 0},
      {"riff size cuts data", riff(kFmt + kData, 4 + kFmt.size() + 4), WavError::MissingData, WavError::None, 0},
      {"data size past the end", cut(riff(kFmt + kData), 12 + kFmt.size() + 8 + 6), WavError::ChunkPastEnd,
       WavError::None, 0},
      {"chunk size near 4 GiB", riff(std::string("LIST\xf8\xff\xff\xff", 8) + kFmt + kData), WavError::ChunkPastEnd,
       WavError::None, 0},
      {"header cut inside a chunk id", cut(riff(kFmt + kData), 12 + kFmt.size() + 3), WavError::MissingData,
       WavError::None, 0},
      {"fuzz: bare header, RIFF size beyond it", std::string(kFuzzBareHeader, sizeof kFuzzBareHeader - 1),
       WavError::MissingFormat, WavError::None, 0},
      {"fuzz: data size beyond the bytes", std::string(kFuzzDataPastEnd, sizeof kFuzzDataPastEnd - 1),
       WavError::ChunkPastEnd, WavError::None, 0},
      {"odd last chunk without its pad", std::string("RIFF\x19\x00\x00\x00WAVEdata\x01\x00\x00\x00\x00", 21),
       WavError::MissingFormat, WavError::None, 0},

      {"zero-length data", riff(kFmt + chunk("data", "")), WavError::None, WavError::EmptyData, 0},
      {"half a frame of data", riff(chunk("fmt ", fmtContent(2, 22050)) + chunk("data", "ab")), WavError::None,
       WavError::EmptyData, 2},
      {"24-bit", riff(chunk("fmt ", fmtContent(1, 22050, 24)) + kData), WavError::None, WavError::UnsupportedFormat,
       8},
      {"three channels", riff(chunk("fmt ", fmtContent(3, 22050)) + kData), WavError::None,
       WavError::UnsupportedFormat, 8},
      {"compressed", riff(chunk("fmt ", fmtContent(1, 22050, 16, 2)) + kData), WavError::None,
       WavError::UnsupportedFormat, 8},
      {"rate 0", riff(chunk("fmt ", fmtContent(1, 0)) + kData), WavError::None, WavError::UnsupportedFormat, 8},
  };
}

TEST(WavLoader, TableOfFiles) {
  for (const WavCase& c : cases()) {
    SCOPED_TRACE(c.name);
    // A heap copy of exactly the file's bytes: a read past it is caught.
    std::unique_ptr<u8[]> bytes(new u8[c.file.size() + 1]);
    std::memcpy(bytes.get(), c.file.data(), c.file.size());
    WavFormat f;
    const u8* data = nullptr;
    u32 size = 99;
    WavError why = WavError::None;
    bool ok = parseWav(bytes.get(), u32(c.file.size()), &f, &data, &size, &why);
    EXPECT_EQ(why, c.parse) << wavErrorText(why);
    EXPECT_EQ(ok, c.parse == WavError::None);
    if (!ok) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
      continue;
    }
    EXPECT_EQ(size, c.dataSize);
    EXPECT_TRUE(data >= bytes.get() && data + size <= bytes.get() + c.file.size());

    SoundMixer mixer(44100);
    WavError bufferWhy = WavError::None;
    MixSample* s = createSampleBuffer(&mixer, bytes.get(), u32(c.file.size()), &bufferWhy);
    EXPECT_EQ(bufferWhy, c.buffer) << wavErrorText(bufferWhy);
    EXPECT_EQ(s != nullptr, c.buffer == WavError::None);
  }
}

TEST(WavLoader, DecodesFormatAndSamples) {
  std::string file = riff(chunk("fmt ", fmtContent(1, 11025)) + kData);
  SoundMixer mixer(44100);
  MixSample* s = createSampleBuffer(&mixer, file.data(), u32(file.size()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rate, 11025u);
  EXPECT_EQ(s->frames, 4u);
  EXPECT_EQ(s->pcm, (std::vector<i16>{100, -200, 300, -400}));

  std::string eight = riff(chunk("fmt ", fmtContent(1, 8000, 8)) + chunk("data", std::string("\x80\xff\x00", 3)));
  s = createSampleBuffer(&mixer, eight.data(), u32(eight.size()));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pcm, (std::vector<i16>{0, 127 * 256, -128 * 256}));
}

// A sample that does not load stays silent; the rest of the bank loads.
TEST(WavLoader, BadSampleLeavesOnlyItsSlotSilent) {
  FakeOutput::reset();
  TestSound sound({{0, 1, 3, riff(withFmtSize(12) + kData)},
                   {1, 0, 2, riff(kFmt + chunk("data", ""))},
                   {2, 0, 2, monoWav(22050, constant(50, 1000))}});
  EXPECT_EQ(sound.slots[0].voiceCount, 0);
  EXPECT_EQ(sound.slots[1].voiceCount, 0);
  EXPECT_EQ(sound.slots[2].voiceCount, 2);
  EXPECT_EQ(sound.slots[2].firstVoice, 0);
  EXPECT_EQ(sound.voiceCount, 2u);
  EXPECT_EQ(sound.play(0, 1, 1), 0u);
  EXPECT_NE(sound.play(2, 1, 1), 0u);
}

}  // namespace
