#include "engine/config_store.h"

#include "platform/platform.h"

bool writeConfigRecord(const Config* c) { return platformWriteSettings(c->bits, Config::kBytes); }

void Config::load(Config* c) {
  u8 buffer[kBytes] = {};
  size_t length = 0;
  bool readOk = platformReadSettings(buffer, kBytes, &length);
  if (configFromBytes(c, buffer, length, readOk)) return;
  // Missing or unreadable: the zero default, written at once (first run).
  if (!GameGlobals::cheatMode && writeConfigRecord(c)) c->dirty = 0;
}

void Config::saveIfDirty(Config* c) {
  if (GameGlobals::cheatMode || !c->dirty) return;
  if (writeConfigRecord(c)) c->dirty = 0;
}

void loadStartupConfig() {
  Config::load(&GameGlobals::config);
  Config::load(&GameGlobals::configBackup);
}
