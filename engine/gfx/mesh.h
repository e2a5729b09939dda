#pragma once
// Drawing of embedded models with OpenGL 1.1 client arrays.
#include "engine/mesh_data.h"

// Vertex, texture-coordinate and normal arrays on (left enabled), one
// indexed triangle draw. The caller has bound the texture and set the matrix.
void meshDraw(const Mesh* mesh);
// Positions also serve as three-component texture coordinates (for the
// projected shadow and other projected textures); normals off.
void meshDrawProjected(const Mesh* mesh);
// The picture of lighting off with the colour (r, g, b, a) current, for the
// draws between beginFlatColour and endFlatColour. With lighting on at the
// start it stays on: the colour is shown as the material's emission over
// black ambient and a diffuse of alpha a, which the lighting sum leaves
// exactly as it is, shaded flat so that it is not interpolated (smooth
// shading would move values on a rounding edge by one step). Turning
// lighting off and on around each of hundreds of small draws (debris,
// smoke) makes the software rasteriser switch vertex programs every time,
// at about 40 us and 60 kB of frame memory a draw.
struct FlatColour {
  f32 ambient[4], diffuse[4], emission[4];  // the material found
  u8 viaMaterial;
};
void beginFlatColour(FlatColour* saved, f32 r, f32 g, f32 b, f32 a);
// Afterwards lighting is on, the colour white and the material as found.
void endFlatColour(const FlatColour* saved);
// meshDraw in one flat colour (times the bound texture) between the two.
void meshDrawUnlit(const Mesh* mesh, f32 r, f32 g, f32 b);
// meshDraw under a world matrix on the modelview stack.
void meshDrawAt(const Mat4* world, const Mesh* mesh);
// meshDrawProjected under a world matrix, multiplied onto both the modelview
// and the texture matrix (the shadow pass has loaded the light's matrix
// there), so local positions carried through both give the shadow lookup.
void meshDrawProjectedAt(const Mat4* world, const Mesh* mesh);
