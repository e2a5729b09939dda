#include "engine/config_store.h"

#include "platform/platform.h"

bool writeConfigRecord(const Config* c) { return platformWriteSettings(c->bits, Config::kBytes); }

void Config::load(Config* c) {
  u8 buffer[kBytes] = {};
  size_t length = 0;
  const SettingsRead read = platformReadSettings(buffer, kBytes, &length);
  if (configFromBytes(c, buffer, length, read == SettingsRead::Read)) return;
  // Missing or over-long: the zero default, written at once (first run). A
  // record that is there but can't be read may hold the player's progress:
  // the game runs on the default and leaves the file alone (dirty stays set,
  // and the platform never writes over such a file).
  if (read == SettingsRead::Unreadable || GameGlobals::cheatMode) return;
  if (writeConfigRecord(c)) c->dirty = 0;
}

void Config::saveIfDirty(Config* c) {
  if (GameGlobals::cheatMode || !c->dirty) return;
  if (writeConfigRecord(c)) c->dirty = 0;
}

void loadStartupConfig() {
  platformRemoveStaleSettingsFiles();
  Config::load(&GameGlobals::config);
  Config::load(&GameGlobals::configBackup);
}
