#include "city/placeholders.h"

#include <GL/gl.h>

#include <cmath>

#include "city/road.h"
#include "city/roof_top.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"
#include "engine/gfx/renderer.h"

namespace {

void drawMeshAt(const Mat4* world, const Mesh* mesh, TextureId texture, bool repeat, bool nearest) {
  glPushMatrix();
  glMultMatrixf(world->m);
  if (nearest) {
    gRenderer->bindTextureNearest(texture);
  } else {
    gRenderer->bindTexture(texture, repeat);
  }
  meshDraw(mesh);
  glPopMatrix();
}

Box makeBox(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) {
  Box b;
  b.min[0] = x0;
  b.min[1] = y0;
  b.min[2] = z0;
  b.max[0] = x1;
  b.max[1] = y1;
  b.max[2] = z1;
  b.valid = 1;
  return b;
}

void setLocalBox(Node* node, const Box* local) {
  boxTransform(local, &node->box, &node->world);
  sphereFromBox(&node->sphere, &node->box);
}

}  // namespace

// ---- MeshProp ----

MeshProp::MeshProp(const Placement* p, const Mesh* mesh_, TextureId texture_, u32 kinds_, bool repeat_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll),
      mesh(mesh_),
      kinds(kinds_),
      texture((u16)texture_),
      repeat(repeat_ ? 1 : 0) {
  if (kinds & CollisionKind::Solid) enableCollide();
}

void MeshProp::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  setLocalBox(this, &local);
}

void MeshProp::draw() { drawMeshAt(&world, mesh, (TextureId)texture, repeat != 0, nearest != 0); }

void MeshProp::collide(CollisionQuery* query) {
  if (kinds == 0) {
    Node::collide(query);
    return;
  }
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, kinds);
}

// ---- Signpost ----

Signpost::Signpost(const Placement* p) : GenMesh(p, meshById(MeshId::SignpostModel), TextureId(25), 0x28) {
  meshBounds(&hitBox, mesh);
  hitBox.min[1] += 5.5f;
}

void Signpost::onTransformed() { GenMesh::onTransformed(); }

void Signpost::collide(CollisionQuery* query) { collideLocalBox(query, this, &hitBox, kinds); }

// ---- Antenna ----

Antenna::Antenna(const Placement* p) : MeshProp(p, meshById(MeshId::AntennaModel), TextureId(25), 0x28, true) {}

// ---- WindTurbine ----

WindTurbine::WindTurbine(const Placement* p)
    : MeshProp(p, meshById(MeshId::TurbineTower), TextureId(25), 0x2c, false) {
  placement.y += 50.0f;  // the node sits at the hub; the tower reaches 50 down
}

void WindTurbine::draw() {
  MeshProp::draw();
  glPushMatrix();
  glMultMatrixf(world.m);
  glRotatef((f32)(2.0 * (f64)GameGlobals::tick + placement.x + placement.z), 0.0f, 0.0f, 1.0f);
  meshDraw(meshById(MeshId::TurbineRotor));
  glPopMatrix();
}

void WindTurbine::collide(CollisionQuery* query) {
  static const Box kNacelle = makeBox(-3.0f, -2.25f, -1.8f, 3.0f, 2.52f, 7.79f);
  static const Box kTower = makeBox(-2.0f, -50.0f, -1.5f, 2.0f, -2.0f, 2.5f);
  if ((query->mask & kinds) == 0) return;
  queryToLocal(query, &inverseWorld);
  collideQueryBox(query, &world, this, &kNacelle, kinds);
  collideQueryBox(query, &world, this, &kTower, kinds);
}

// ---- Tree ----

Tree::Tree(RandomState seed_, f32 scale_, const Placement* p)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), seed(seed_), scale(scale_) {
  enableCollide();
}

void Tree::onTransformed() {
  f32 s = 5.0f * scale;
  Box local = makeBox(-s, 0.0f, -s, s, s, s);
  setLocalBox(this, &local);
}

void Tree::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(scale, scale, scale);
  gRenderer->bindTextureNearest(TextureId(31));
  meshDraw(meshById(MeshId::TreeCrown));
  glPopMatrix();
}

void Tree::collide(CollisionQuery* query) {
  // The trunk: the segment from the crown's centre 5 x scale up, held as a
  // box of no width.
  Box trunk = makeBox(0.0f, 0.0f, 0.0f, 0.0f, 5.0f * scale, 0.0f);
  collideLocalBox(query, this, &trunk, 0x48);
}

// ---- Palm ----

Palm::Palm(RandomState seed_, f32 scale_, const Placement* p)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), seed(seed_), scale(scale_) {
  enableCollide();
}

void Palm::onTransformed() {
  // World axes: from the foot straight up.
  f32 x = world.m[12], y = world.m[13], z = world.m[14];
  box = makeBox(x, y, z, x, y + 10.0f * scale, z);
  sphereFromBox(&sphere, &box);
}

void Palm::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(scale, scale, scale);
  gRenderer->bindTextureNearest(TextureId(30));
  meshDraw(meshById(MeshId::PalmModel));
  glPopMatrix();
}

void Palm::collide(CollisionQuery* query) {
  Box local = makeBox(-5.0f, 0.0f, -5.0f, 5.0f, 10.0f * scale, 5.0f);
  collideLocalBox(query, this, &local, 0x48);
}

// ---- Water ----

Water::Water(const Mesh* mesh_, const Placement* p, const Vec3* off)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), mesh(mesh_), offset{off->x, off->y, off->z} {}

void Water::onTransformed() {}

void Water::draw() {
  // Two layers: the surface drifting in slow circles, and a brighter sheen
  // that slides against the camera's motion. The ripples under a low
  // helicopter come with the player's side.
  const f64 kDeg = 3.14159265358979 / 180.0;
  f64 tick = (f64)GameGlobals::tick;
  gRenderer->bindTexture(TextureId(65), true);
  glPushMatrix();
  glMultMatrixf(world.m);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glScalef(0.125f, 0.125f, 1.0f);
  glTranslatef((f32)(std::cos(0.67 * tick * kDeg) + offset[0]), (f32)(std::cos(0.43 * tick * kDeg) + offset[2]), 0.0f);
  meshDraw(mesh);
  glPopMatrix();
  glPushMatrix();
  glScalef(0.08f, 0.08f, 1.0f);
  const Vec3& eye = gRenderer->eyePosition;
  glTranslatef((f32)(offset[0] - 0.06 * eye.x), (f32)(offset[2] - 0.06 * eye.z), 0.0f);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glAlphaFunc(GL_GREATER, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 0.4f);
  gRenderer->bindTexture(TextureId(76), true);
  meshDraw(mesh);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glAlphaFunc(GL_GREATER, 0.33f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_LIGHTING);
}

// ---- SuburbanEstate ----

SuburbanEstate::SuburbanEstate(const Placement* p, RandomState seed_, i32 sizeX_, i32 sizeZ_, const u32* flags_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), seed(seed_), sizeX(sizeX_), sizeZ(sizeZ_),
      flags(*flags_) {}

void SuburbanEstate::onTransformed() {
  Box local = makeBox(-5.0f * sizeX, 0.0f, -5.0f * sizeZ, 5.0f * sizeX, 30.0f, 5.0f * sizeZ);
  setLocalBox(this, &local);
}

void SuburbanEstate::draw() {
  if (!built) buildNow();
  // Until the gardens come, the plot shows as lawn.
  drawMeshAt(&world, Roof::get((f32)sizeX, (f32)sizeZ), TextureId(91), true, false);
}

void SuburbanEstate::buildNow() { built = 1; }

// ---- CarParkStrip ----

CarParkStrip::CarParkStrip(const Placement* p, u32 seed_)
    : MeshProp(p, meshById(MeshId::ParkingBays), TextureId(39), 0, true), seed{seed_} {}

void CarParkStrip::fill() {
  for (i32 i = 0; i < 9; ++i) {
    u32 r = randNext(&seed);
    if ((r & 3) != 0) continue;  // an empty bay draws nothing more
    Vec3 v;
    randVector(&v, &seed);
    u32 a = randNext(&seed);
    u32 b = randNext(&seed);
    i32 c = (i32)(randNext(&seed) & 63) - 32;
    Placement p{(f32)(0.3 * (f64)v.x), 0.0f, (f32)(3.33 * (i - 4) + 0.15 * (f64)v.z), 0.0f, (f32)(c / 5 - 90),
                0.0f};
    spawnStep(this, true, [&]() { return newCar((VehicleType)(a & 1), RandomState{b}, &p); });
  }
  filled = 1;
}

void CarParkStrip::draw() {
  if (!filled) fill();
  gRenderer->bindTexture(TextureId(39), true);
  glPushMatrix();
  glMultMatrixf(world.m);
  glTranslatef(0.0f, 0.2f, 0.0f);
  glDisable(GL_LIGHTING);
  glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
  meshDraw(mesh);
  glEnable(GL_LIGHTING);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glPopMatrix();
}

// ---- Birds ----

Birds::Birds(const Placement* p, RandomState seed, f32 radius_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), radius(radius_) {
  phase = randNext(&seed);
}

void Birds::onTransformed() {
  Vec3 a{-radius, 0.0f, -radius}, b{radius, 0.0f, radius};
  Vec3 wa, wb;
  transformPoint(&wa, &world, &a);
  transformPoint(&wb, &world, &b);
  box = makeBox(wa.x < wb.x ? wa.x : wb.x, wa.y < wb.y ? wa.y : wb.y, wa.z < wb.z ? wa.z : wb.z,
                wa.x < wb.x ? wb.x : wa.x, wa.y < wb.y ? wb.y : wa.y, wa.z < wb.z ? wb.z : wa.z);
  sphereFromBox(&sphere, &box);
}

void Birds::draw() {
  // A quarter unit per tick round the circle.
  f64 radians = ((f64)phase + (f64)GameGlobals::tick) / ((f64)radius * 4.0);
  gRenderer->bindTextureClamped(TextureId(43));
  glPushMatrix();
  glMultMatrixf(world.m);
  glRotatef((f32)(radians * 180.0 / 3.14159265358979), 0.0f, 1.0f, 0.0f);
  glTranslatef(radius, 0.0f, 0.0f);
  glScalef(2.0f, 1.0f, 2.0f);
  glEnable(GL_NORMALIZE);
  meshDraw(meshById(MeshId::SmallQuad));
  glDisable(GL_NORMALIZE);
  glPopMatrix();
}

// ---- PierDecoration ----

PierDecoration::PierDecoration() : Node() {}

void PierDecoration::onTransformed() {
  if (!parent) return;
  box = parent->box;
  sphere = parent->sphere;
}

void PierDecoration::build(Road* road, i32 cells, const Vec3* mid, f32 yaw) {
  PierDecoration* quay = poolNew<PierDecoration>();
  Node::addChild(road, quay, true, -1, true);
  Placement p{mid->x, mid->y - 4.0f, mid->z, 0.0f, yaw, 0.0f};
  Node::addChild(quay, poolNew<GenMesh>(&p, Pier::get((f32)cells), TextureId(80), 0x4c), false, -1, true);
}

// ---- forcing lazy builders ----

void buildLazyNow(Node* root) {
  if (Highrise* h = dynamic_cast<Highrise*>(root)) {
    h->buildNow();
  } else if (RoofTop* r = dynamic_cast<RoofTop*>(root)) {
    r->buildNow();
  } else if (SuburbanEstate* e = dynamic_cast<SuburbanEstate*>(root)) {
    if (!e->built) e->buildNow();
  } else if (CarParkStrip* c = dynamic_cast<CarParkStrip*>(root)) {
    if (!c->filled) c->fill();
  }
  for (Node* c = root->firstChild; c; c = c->nextSibling) buildLazyNow(c);
}
