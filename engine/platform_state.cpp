#include "engine/platform_state.h"

template <class F>
static void fetchOne(void* (*getProc)(const char*), const char* name, F* out) {
  void* p = getProc(name);
  *out = reinterpret_cast<F>(p);
  if (!p) Platform::renderTargetSupported = 0;
}

void fetchFramebufferEntryPoints(void* (*getProc)(const char* name)) {
  fetchOne(getProc, "glBindFramebufferEXT", &Platform::bindFramebufferEXT);
  fetchOne(getProc, "glGenFramebuffersEXT", &Platform::genFramebuffersEXT);
  fetchOne(getProc, "glFramebufferTexture2DEXT", &Platform::framebufferTexture2DEXT);
  fetchOne(getProc, "glGenRenderbuffersEXT", &Platform::genRenderbuffersEXT);
  fetchOne(getProc, "glBindRenderbufferEXT", &Platform::bindRenderbufferEXT);
  fetchOne(getProc, "glRenderbufferStorageEXT", &Platform::renderbufferStorageEXT);
  fetchOne(getProc, "glFramebufferRenderbufferEXT", &Platform::framebufferRenderbufferEXT);
  fetchOne(getProc, "glCheckFramebufferStatusEXT", &Platform::checkFramebufferStatusEXT);
}
