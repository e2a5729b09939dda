// The two web links: which page each caller opens, that the program keeps
// them only scrambled, and the bound of the unscrambling buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/scripted/scripted.h"
#include "run/weblink.h"

namespace {

TEST(WebLink, GuideAndAdvertisingPagesOpenTheirOwnLinks) {
  scriptedClearRecords();
  openWebLink(0);
  openWebLink(1);
  openWebLink(2);
  const std::vector<std::string>& links = scriptedOpenedLinks();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], "https://quorvel-dantz.example/guide");
  EXPECT_EQ(links[1], "https://quorvel-dantz.example/news");
  EXPECT_EQ(links[2], links[1]);
}

TEST(WebLink, StoredBytesHoldNoPlainAddress) {
  for (u8 which : {0, 1}) {
    size_t size = 0;
    const u8* stored = storedWebLink(which, &size);
    std::string raw(reinterpret_cast<const char*>(stored), size);
    EXPECT_EQ(raw.find("https"), std::string::npos);
    EXPECT_EQ(raw.find("quorvel"), std::string::npos);
    EXPECT_EQ(std::memchr(stored, 0, size), nullptr);  // even the end is scrambled
  }
}

// Scrambles a link of n letters (plus its terminator unless cut off).
std::vector<u8> scrambled(size_t n, bool terminated, const u8 key[4]) {
  std::vector<u8> s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<u8>('a' + i % 26) ^ key[i % 4]);
  if (terminated) s.push_back(key[n % 4]);
  return s;
}

struct BoundCase {
  size_t letters;
  bool terminated;
  i32 result;        // the link's length, -1 when it is not whole
  size_t outLength;  // strlen of the buffer afterwards
};

TEST(WebLink, UnscrambleStaysInsideTheBufferAndAlwaysTerminates) {
  const u8 key[4] = {0x11, 0x22, 0x33, 0x44};
  const BoundCase cases[] = {
      {0, true, 0, 0},         {35, true, 35, 35},     {198, true, 198, 198},
      {199, true, 199, 199},   // with its zero it just fits 200 bytes
      {200, true, -1, 199},    {450, true, -1, 199},   {450, false, -1, 199},
      {50, false, -1, 50},     // stored bytes end without a terminator
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letters << (c.terminated ? " terminated" : " cut"));
    std::vector<u8> s = scrambled(c.letters, c.terminated, key);
    char out[kWebLinkBufferSize + 8];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(unscrambleLink(s.data(), s.size(), key, out, kWebLinkBufferSize), c.result);
    EXPECT_EQ(std::strlen(out), c.outLength);
    for (size_t i = kWebLinkBufferSize; i < sizeof out; ++i) EXPECT_EQ(out[i], 'X');  // nothing past the end
    for (size_t i = 0; i < c.outLength; ++i) ASSERT_EQ(out[i], 'a' + i % 26);
  }
}

}  // namespace
