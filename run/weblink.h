#pragma once
// The two web pages the front end can open: the guide's (which 0) and the
// advertising page's (any other value). The addresses are kept scrambled in
// the program's data and unscrambled just before use.
#include "base/types.h"

void openWebLink(u8 which);

// Output buffer size of openWebLink: a link and its terminating zero fit.
constexpr size_t kWebLinkBufferSize = 200;

// Unscrambles `stored` (at most storedSize bytes) with a repeating 4-byte key
// into out until the first zero byte. Writes at most outSize - 1 bytes and
// always terminates out. Returns the link's length, or -1 when no zero came
// within the buffer (or the stored bytes): such a link is not whole.
i32 unscrambleLink(const u8* stored, size_t storedSize, const u8 key[4], char* out, size_t outSize);

// The stored links as scrambled with the given key, for tests: the stored
// bytes and their count (terminator included).
const u8* storedWebLink(u8 which, size_t* size);
