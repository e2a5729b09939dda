#include "run/weblink.h"

#include "platform/platform.h"

namespace {

// The key, in the order it is assembled on the stack. Scrambling happens at
// compile time, so only the scrambled bytes reach the program's data.
constexpr u8 kKey0 = 0x5a, kKey1 = 0xc3, kKey2 = 0x17, kKey3 = 0x8e;

template <size_t N>
struct ScrambledLink {
  u8 bytes[N];
  constexpr explicit ScrambledLink(const char (&plain)[N]) : bytes() {
    const u8 key[4] = {kKey0, kKey1, kKey2, kKey3};
    for (size_t i = 0; i < N; ++i) bytes[i] = static_cast<u8>(plain[i]) ^ key[i % 4];
  }
};

constexpr ScrambledLink kGuideLink("https://quorvel-dantz.example/guide");
constexpr ScrambledLink kNewsLink("https://quorvel-dantz.example/news");

}  // namespace

const u8* storedWebLink(u8 which, size_t* size) {
  if (which == 0) {
    *size = sizeof kGuideLink.bytes;
    return kGuideLink.bytes;
  }
  *size = sizeof kNewsLink.bytes;
  return kNewsLink.bytes;
}

i32 unscrambleLink(const u8* stored, size_t storedSize, const u8 key[4], char* out, size_t outSize) {
  if (outSize == 0) return -1;
  size_t limit = outSize - 1;
  for (size_t i = 0; i < storedSize && i < outSize; ++i) {
    u8 c = stored[i] ^ key[i % 4];
    if (c == 0) {
      out[i] = 0;
      return static_cast<i32>(i);
    }
    if (i == limit) break;
    out[i] = static_cast<char>(c);
  }
  // No terminator within reach: end the buffer at its last byte (or where
  // the stored bytes ran out) and report the link as not whole.
  size_t end = storedSize < limit ? storedSize : limit;
  out[end] = 0;
  return -1;
}

void openWebLink(u8 which) {
  u8 key[4];
  key[2] = kKey2;
  key[0] = kKey0;
  key[3] = kKey3;
  key[1] = kKey1;
  size_t size = 0;
  const u8* stored = storedWebLink(which, &size);
  char buffer[kWebLinkBufferSize];
  // A link cut at the buffer's end would open some other page: open only
  // whole links. The result of the open is not examined.
  if (unscrambleLink(stored, size, key, buffer, sizeof buffer) >= 0) platformOpenUrl(buffer);
}
