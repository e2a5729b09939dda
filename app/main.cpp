// Entry point: the settings are read before the window exists, then the
// program loop runs until the window is closed.
#include "engine/config_store.h"
#include "run/program.h"

int main() {
  loadStartupConfig();
  return programMain();
}
