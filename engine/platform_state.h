#pragma once
// The platform layer's state, shared by the window procedure logic, the
// frame step, the game screen (mouse capture) and the renderer (render
// target entry points). Pure data: no SDL or GL here.
#include "engine/types.h"

// The framebuffer-object entry points, fetched by name at engine start.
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

struct Platform {
  static inline u8 active = 1;    // 0 while minimised: the loop waits for events
  static inline u8 creating = 1;  // while set a resize is only recorded
  static inline u8 pendingResize = 0;
  static inline i32 pendingWidth = 0;
  static inline i32 pendingHeight = 0;
  static inline i32 pointerX = 0;  // last pointer position, client pixels, y down
  static inline i32 pointerY = 0;
  static inline i32 centreX = 0;  // half the client size, set by every applied resize
  static inline i32 centreY = 0;
  static inline u8 mouseCaptured = 0;  // a mission runs unpaused
  static inline u8 renderTargetSupported = 1;  // cleared when an entry point is missing
  static inline u64 timerFrequency = 0;

  static inline PfnBindFramebufferEXT bindFramebufferEXT = nullptr;
  static inline PfnGenFramebuffersEXT genFramebuffersEXT = nullptr;
  static inline PfnFramebufferTexture2DEXT framebufferTexture2DEXT = nullptr;
  static inline PfnGenRenderbuffersEXT genRenderbuffersEXT = nullptr;
  static inline PfnBindRenderbufferEXT bindRenderbufferEXT = nullptr;
  static inline PfnRenderbufferStorageEXT renderbufferStorageEXT = nullptr;
  static inline PfnFramebufferRenderbufferEXT framebufferRenderbufferEXT = nullptr;
  static inline PfnCheckFramebufferStatusEXT checkFramebufferStatusEXT = nullptr;
};

// Fetches the eight entry points through `getProc` (null when missing); each
// missing one clears Platform::renderTargetSupported, the others are still
// fetched.
void fetchFramebufferEntryPoints(void* (*getProc)(const char* name));
