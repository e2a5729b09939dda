#pragma once
// Drawing of embedded models with OpenGL 1.1 client arrays.
#include "engine/mesh_data.h"

// Vertex, texture-coordinate and normal arrays on (left enabled), one
// indexed triangle draw. The caller has bound the texture and set the matrix.
void meshDraw(const Mesh* mesh);
// Positions also serve as three-component texture coordinates (for the
// projected shadow and other projected textures); normals off.
void meshDrawProjected(const Mesh* mesh);
// meshDraw under a world matrix on the modelview stack.
void meshDrawAt(const Mat4* world, const Mesh* mesh);
// meshDrawProjected under a world matrix, multiplied onto both the modelview
// and the texture matrix (the shadow pass has loaded the light's matrix
// there), so local positions carried through both give the shadow lookup.
void meshDrawProjectedAt(const Mat4* world, const Mesh* mesh);
