#pragma once
// Drawing of embedded models with OpenGL 1.1 client arrays.
#include "engine/mesh_data.h"

// Vertex, texture-coordinate and normal arrays on (left enabled), one
// indexed triangle draw. The caller has bound the texture and set the matrix.
void meshDraw(const Mesh* mesh);
// Positions also serve as three-component texture coordinates (for the
// projected shadow and other projected textures); normals off.
void meshDrawProjected(const Mesh* mesh);
// meshDraw in one flat colour (times the bound texture), the picture of
// lighting off with that colour current; afterwards lighting is on and the
// colour white. With lighting on when called it stays on: the colour is
// shown as the material's emission over black ambient and diffuse, which
// the lighting sum leaves exactly as it is, shaded flat so that it is not
// interpolated (smooth shading would move values on a rounding edge by one
// step). The material is put back as found. Turning lighting off and on
// around each of hundreds of small draws (debris) makes the software
// rasteriser switch vertex programs every time, at about 40 us and 60 kB of
// frame memory a draw.
void meshDrawUnlit(const Mesh* mesh, f32 r, f32 g, f32 b);
// meshDraw under a world matrix on the modelview stack.
void meshDrawAt(const Mat4* world, const Mesh* mesh);
// meshDrawProjected under a world matrix, multiplied onto both the modelview
// and the texture matrix (the shadow pass has loaded the light's matrix
// there), so local positions carried through both give the shadow lookup.
void meshDrawProjectedAt(const Mat4* world, const Mesh* mesh);
