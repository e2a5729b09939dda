/*
 * Fills a global table of framebuffer functions through a lookup callback and records in one
 * shared flag whether they can be used. The flag is only cleared here, so a later success can't
 * hide an earlier miss.
 */
#include "engine/gfx/gl_entry_points.h"

#include "platform/platform.h"

template <class F>
static void fetchOne(void* (*getProc)(const char*), const char* name, F* out) {
  void* p = getProc(name);
  *out = reinterpret_cast<F>(p);
  // The null has been stored as well, so callers must check the flag before calling through the
  // table.
  if (!p) Platform::renderTargetSupported = 0;
}

GlEntryPoints gGlEntryPoints;

// A fresh value nulls every pointer; Platform::renderTargetSupported is left as it is.
void GlEntryPoints::resetToStart() { gGlEntryPoints = GlEntryPoints(); }

void fetchFramebufferEntryPoints(void* (*getProc)(const char* name)) {
  fetchOne(getProc, "glBindFramebufferEXT", &gGlEntryPoints.bindFramebufferEXT);
  fetchOne(getProc, "glGenFramebuffersEXT", &gGlEntryPoints.genFramebuffersEXT);
  fetchOne(getProc, "glFramebufferTexture2DEXT", &gGlEntryPoints.framebufferTexture2DEXT);
  fetchOne(getProc, "glGenRenderbuffersEXT", &gGlEntryPoints.genRenderbuffersEXT);
  fetchOne(getProc, "glBindRenderbufferEXT", &gGlEntryPoints.bindRenderbufferEXT);
  fetchOne(getProc, "glRenderbufferStorageEXT", &gGlEntryPoints.renderbufferStorageEXT);
  fetchOne(getProc, "glFramebufferRenderbufferEXT", &gGlEntryPoints.framebufferRenderbufferEXT);
  fetchOne(getProc, "glCheckFramebufferStatusEXT", &gGlEntryPoints.checkFramebufferStatusEXT);
}

void loadFramebufferEntryPoints() {
  fetchFramebufferEntryPoints(platformGetProcAddress);
  // Linux's GL loader hands out entry points for names the driver lacks.
  if (!platformHasExtension("GL_EXT_framebuffer_object")) Platform::renderTargetSupported = 0;
}
