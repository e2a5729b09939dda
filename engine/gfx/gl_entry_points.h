#pragma once
// The framebuffer-object entry points the shadow bake needs, fetched by name
// at engine start. A missing one clears Platform::renderTargetSupported.
#include "base/types.h"
#include "engine/platform_state.h"

// Parameter types are GL's (GLenum/GLuint are u32, GLsizei/GLint are i32).
typedef void (*PfnBindFramebufferEXT)(u32 target, u32 framebuffer);
typedef void (*PfnGenFramebuffersEXT)(i32 n, u32* framebuffers);
typedef void (*PfnFramebufferTexture2DEXT)(u32 target, u32 attachment, u32 textarget, u32 texture,
                                           i32 level);
typedef void (*PfnGenRenderbuffersEXT)(i32 n, u32* renderbuffers);
typedef void (*PfnBindRenderbufferEXT)(u32 target, u32 renderbuffer);
typedef void (*PfnRenderbufferStorageEXT)(u32 target, u32 internalformat, i32 width, i32 height);
typedef void (*PfnFramebufferRenderbufferEXT)(u32 target, u32 attachment, u32 renderbuffertarget,
                                              u32 renderbuffer);
typedef u32 (*PfnCheckFramebufferStatusEXT)(u32 target);

struct GlEntryPoints {
  PfnBindFramebufferEXT bindFramebufferEXT = nullptr;
  PfnGenFramebuffersEXT genFramebuffersEXT = nullptr;
  PfnFramebufferTexture2DEXT framebufferTexture2DEXT = nullptr;
  PfnGenRenderbuffersEXT genRenderbuffersEXT = nullptr;
  PfnBindRenderbufferEXT bindRenderbufferEXT = nullptr;
  PfnRenderbufferStorageEXT renderbufferStorageEXT = nullptr;
  PfnFramebufferRenderbufferEXT framebufferRenderbufferEXT = nullptr;
  PfnCheckFramebufferStatusEXT checkFramebufferStatusEXT = nullptr;

  // Nothing fetched.
  static void resetToStart();
};

extern GlEntryPoints gGlEntryPoints;

// Fetches the eight entry points through `getProc` (null when missing); each
// missing one clears Platform::renderTargetSupported, the others are still
// fetched.
void fetchFramebufferEntryPoints(void* (*getProc)(const char* name));

// The program's fetch: through the platform, and off as well when the
// driver does not name the extension.
void loadFramebufferEntryPoints();
