#pragma once
// The stored formats of the embedded assets, shared by the generators that
// write them and the engine code that reads them. Each format has its own
// header; this one gathers them.
#if __has_include("assets/texture_format.h")
#include "assets/texture_format.h"
#endif
#if __has_include("assets/mesh_format.h")
#include "assets/mesh_format.h"
#endif
#if __has_include("assets/font_format.h")
#include "assets/font_format.h"
#endif
#if __has_include("assets/sound_format.h")
#include "assets/sound_format.h"
#endif
