#pragma once
// The stored formats of the embedded assets, shared by the generators that
// write them and the engine code that reads them. Each format has its own
// header; this one gathers them.
#if __has_include("assets/formats/texture_format.h")
#include "assets/formats/texture_format.h"
#endif
#if __has_include("assets/formats/mesh_format.h")
#include "assets/formats/mesh_format.h"
#endif
#if __has_include("assets/formats/font_format.h")
#include "assets/formats/font_format.h"
#endif
#if __has_include("assets/formats/sound_format.h")
#include "assets/formats/sound_format.h"
#endif
