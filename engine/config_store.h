#pragma once
// Loading and saving the settings record through the platform (a file in
// the user's settings folder on this platform). The bit logic itself is in
// engine/globals.h.
#include "engine/globals.h"

// Writes the 20 bytes; true only when they were stored.
bool writeConfigRecord(const Config* c);

// The start-up read: leftovers of killed writes removed, then the live
// record and the backup (each written back at once when missing or over-long,
// unless cheat mode is on; an unreadable one is left as it is). Call at the
// start of main, before the window exists.
void loadStartupConfig();
