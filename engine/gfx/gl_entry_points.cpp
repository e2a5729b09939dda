#include "engine/gfx/gl_entry_points.h"

#include "platform/platform.h"

template <class F>
static void fetchOne(void* (*getProc)(const char*), const char* name, F* out) {
  void* p = getProc(name);
  *out = reinterpret_cast<F>(p);
  if (!p) Platform::renderTargetSupported = 0;
}

void GlEntryPoints::resetToStart() {
  bindFramebufferEXT = nullptr;
  genFramebuffersEXT = nullptr;
  framebufferTexture2DEXT = nullptr;
  genRenderbuffersEXT = nullptr;
  bindRenderbufferEXT = nullptr;
  renderbufferStorageEXT = nullptr;
  framebufferRenderbufferEXT = nullptr;
  checkFramebufferStatusEXT = nullptr;
}

void fetchFramebufferEntryPoints(void* (*getProc)(const char* name)) {
  fetchOne(getProc, "glBindFramebufferEXT", &GlEntryPoints::bindFramebufferEXT);
  fetchOne(getProc, "glGenFramebuffersEXT", &GlEntryPoints::genFramebuffersEXT);
  fetchOne(getProc, "glFramebufferTexture2DEXT", &GlEntryPoints::framebufferTexture2DEXT);
  fetchOne(getProc, "glGenRenderbuffersEXT", &GlEntryPoints::genRenderbuffersEXT);
  fetchOne(getProc, "glBindRenderbufferEXT", &GlEntryPoints::bindRenderbufferEXT);
  fetchOne(getProc, "glRenderbufferStorageEXT", &GlEntryPoints::renderbufferStorageEXT);
  fetchOne(getProc, "glFramebufferRenderbufferEXT", &GlEntryPoints::framebufferRenderbufferEXT);
  fetchOne(getProc, "glCheckFramebufferStatusEXT", &GlEntryPoints::checkFramebufferStatusEXT);
}

void loadFramebufferEntryPoints() {
  fetchFramebufferEntryPoints(platformGetProcAddress);
  // Linux's GL loader hands out entry points for names the driver lacks.
  if (!platformHasExtension("GL_EXT_framebuffer_object")) Platform::renderTargetSupported = 0;
}
