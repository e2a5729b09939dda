#pragma once
// Drawing of embedded models with OpenGL 1.1 client arrays.
#include "engine/mesh_data.h"

// Vertex, texture-coordinate and normal arrays on (left enabled), one
// indexed triangle draw. The caller has bound the texture and set the matrix.
void meshDraw(const Mesh* mesh);
// Positions also serve as three-component texture coordinates (for the
// projected shadow and other projected textures); normals off.
void meshDrawProjected(const Mesh* mesh);
