#pragma once
// The block builders: streets around a block, the rings inside them, crowds,
// strips, groves, tree rows, fences, the farmyard and the special site's
// fences and towers. They only create and attach nodes, in the area's frame
// (origin at its centre, a w x h block spans -5w..5w by -5h..5h). The order
// of draws and attachments is part of the contract: the missions reach
// objects by child ids, and every id comes from the parent's counter.
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "base/types.h"

class Area;
class Node;
struct Mesh;

// Counters the farmyard uses up as it places things; the caller owns it for
// one buildFarmyard call tree.
struct FarmQuota {
  i32 barns;
  i32 sheds;
  i32 farmhouses;
  i32 hayStacks;
  i32 cars;
  i32 machines;
  i32 silos;
  i32 fences;
};

// Streets on all four sides, then the rings inside; the area joins collision
// queries. On return *w and *h hold the space left inside (0 x 0 for a block
// too small to have one). Area::buildBlockFrame forwards here.
void buildBlockFrame(Area* area, RandomState* seed, i32* w, i32* h, f32 streetWidth, u8 stripTrees,
                     TextureId ringTexture, u8 hedges, i32 crowd);

void buildPavementRing(RandomState* seed, i32 w, i32 h, TextureId texture, u8 withTrees, Area* area);
void buildBoulevardRing(i32 w, i32 h, Area* area, RandomState* seed);
void buildHedgeRing(i32 w, i32 h, Area* area);
void placeSquareCrowd(Node* parent, u32 seed, i32 crowd, i32 w, i32 h, f32 margin);
void buildCornerTiles(RandomState* seed, i32 w, i32 h, Area* area);
void buildSideStripZ0(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area);
void buildSideStripZ1(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area);
void buildSideStripX1(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area);
void buildSideStripX0(RandomState* seed, i32 n, i32 m, TextureId texture, Area* area);
void plantStripTrees(Node* strip, i32 n, RandomState* seed);
void maybePlaceSignpost(RandomState* seed, Node* tile);
void plantTreeRow(Node* parent, Vec3 from, Vec3 to, i32 n, RandomState* seed);
// On return *w and *h are reduced by the band widths taken.
void plantGrove(RandomState* seed, Node* parent, i32* w, i32* h, i32 minW, i32 minH, i32 kind);
// texture kRandomFence = a random plank or chain-link fence; parent null = node.
constexpr TextureId kRandomFence{0};
void buildFenceRing(RandomState* seed, Node* node, i32 sx, i32 sz, TextureId texture, Vec3 centre,
                    Node* parent);
void buildFarmyard(Area* area, u32 seed, Vec3 centre, i32 sx, i32 sz, Node* parent, FarmQuota* quota);
void buildSiteFencePair(Node* parent, i32 n, u8 tall, const Placement* a, const Placement* b);
void buildSiteHighrisePair(const Vec3* p0, const Vec3* p1, RandomState* seed, Node* parent, u8 alongZ,
                           i32* ordinal);

// --- shared by the content rules ---------------------------------------------

// A placement with position and yaw (degrees), no pitch or roll.
Placement placeAt(f32 x, f32 y, f32 z, f32 yaw);

// A ground-style piece (GenMeshShadow) with the texture and kinds, attached
// to parent with (growBounds, auto id, updateChildren 1).
Node* addPiece(Node* parent, const Mesh* mesh, TextureId texture, u32 kinds, const Placement* p,
               bool growBounds);
// The same, tinted (GenMeshShadowCol).
Node* addTintedPiece(Node* parent, const Mesh* mesh, TextureId texture, u32 kinds, f32 r, f32 g, f32 b,
                     const Placement* p, bool growBounds);

// The four side chains of an area, as the residential blocks, basins and
// street frames lay them: z0 (c0 to c1, +x), z1 (c3 to c2, -x), x1 (c1 to c3,
// +z), x0 (c2 to c0, -z).
enum class AreaSide : u8 { Z0, Z1, X1, X0 };
// The side's Area::roadSides bit (1, 2, 4, 8).
u8 areaSideBit(AreaSide side);
// Claims the side's chain for the area (w, h: the area's size in cells).
void layAreaSide(Area* area, AreaSide side, f32 width, u8 flags);
