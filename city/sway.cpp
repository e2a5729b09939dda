/*
 * Makes props wobble in the player's rotor wind, with one simulation step shared by trees, palms
 * and parasols. Drawing drives it: draw stamps the frame and links a sleeping prop back to the
 * actor list, act runs swayStep, and swayStep unlinks the prop once its stamp is more than one
 * frame old. While active is set, draw reads the displacements that act has stored; otherwise it
 * draws the model at rest. The awake flag has to match the list at each link and unlink.
 */
#include "city/sway.h"

#include <GL/gl.h>

#include <cmath>

#include "effects/effect_node.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

void TreeChances::resetToStart() { random = {1}; }

namespace {

Box makeBox(f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1) { return Box{{x0, y0, z0}, {x1, y1, z1}, 1}; }

struct SwayRule {
  f32 height;  // of the reference point above the node
  f32 wake;    // R
  f32 push;    // K
  // Floor of the squared distance, which caps the push factor at push / qmin: 15 / 2 = 7.5 for a
  // tree.
  f32 qmin;
};

// One tick of the wobble for groups displacement[0..groups). Returns false
// when the prop fell asleep (it is off the actor list then).
template <class Chance>
bool swayStep(Node* node, Actor* actor, u32* timer, u32 lastDrawFrame, u8* active, u8* awake, f32 (*disp)[3],
              f32 (*vel)[3], int groups, const SwayRule& rule, Chance chance) {
  // Leaves one frame of grace, since act may run before this frame's draw: a prop last drawn in
  // frame 10 lives through 11 and sleeps in 12.
  if (GameGlobals::frame - lastDrawFrame > 1) {
    *awake = 0;
    Actor::unlink(actor);
    return false;
  }
  if (!*active && *timer > 0) {
    --*timer;
    return true;
  }
  Node* player = playerNode();
  if (!player) return true;
  const f32* m = node->world.m;
  // The vector runs from the player to the reference point, which lies height units up the node's
  // own y axis, so adding a multiple of it pushes the prop away.
  f32 d[3] = {m[12] + rule.height * m[4] - player->world.m[12], m[13] + rule.height * m[5] - player->world.m[13],
              m[14] + rule.height * m[6] - player->world.m[14]};
  if (!*active) {
    f32 dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The further off the player, the longer the wait before the next look: at distance 80 with a
    // wake of 50 it is 30 / 7.5 + 1 = 5 ticks.
    if (dist > rule.wake) {
      *timer = (u32)((dist - rule.wake) / 7.5f + 1.0f);
      return true;
    }
    *active = 1;
    *timer = 30;
  }
  // An active timer falls twice a tick, here and at the end. A push leaves it at 119 after that
  // tick, and the 60th tick without one brings it to 0 here and ends the wobble.
  --*timer;
  // Once the prop is active, a player above it counts at a quarter of the height, so the wind
  // reaches further down than sideways: 60 above gives -15, still within 50.
  if (d[1] < 0.0f) d[1] *= 0.25f;
  f32 q = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (q < rule.wake * rule.wake) {
    if (q < rule.qmin) q = rule.qmin;
    // The push is k times d, so its length falls off as push / distance: for a tree 10 units away,
    // k is 0.15 and the push 1.5.
    f32 k = rule.push / q;
    for (int g = 0; g < groups; ++g) {
      if (!chance()) continue;
      disp[g][0] += k * d[0];
      disp[g][1] += 0.1f * k * d[1];
      disp[g][2] += k * d[2];
    }
    *timer = 120;
  }
  for (int g = 0; g < groups; ++g) {
    // The centre is damped and pulled back harder than the corners. The new velocity feeds the
    // displacement at once: from 1 at rest the centre gets velocity -0.1 and moves to 0.98 - 0.1 =
    // 0.88.
    const f32 keep = g == 0 ? 0.7f : 0.8f, pull = g == 0 ? 0.1f : 0.05f;
    for (int c = 0; c < 3; ++c) {
      vel[g][c] = vel[g][c] * keep - disp[g][c] * pull;
      disp[g][c] = disp[g][c] * 0.98f + vel[g][c];
    }
  }
  if (*timer == 0) *active = 0;
  else --*timer;
  return true;
}

// Drawn this frame: back on the actor list if it slept.
void wake(Actor* actor, u32* lastDrawFrame, u8* awake, u32* timer, u8* active) {
  *lastDrawFrame = GameGlobals::frame;
  if (*awake) return;
  Actor::link(actor);
  *awake = 1;
  *timer = 0;
  *active = 0;
}

void startAwake(Sway5* s) {
  // The constructors link the actor at birth; without this stamp a prop born after frame 1 would
  // fall asleep if it ticked before its first draw.
  s->lastDrawFrame = GameGlobals::frame;
  s->awake = 1;
}

// The texture goes back to linear filtering; the bind cache forgets it, so
// the next nearest bind (the next tree) sets its filters again.
void linearFilters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gRenderer->boundTexture = -1;
}

const SwayRule kTreeRule{5.0f, 50.0f, 15.0f, 2.0f};
const SwayRule kPalmRule{10.0f, 50.0f, 15.0f, 2.0f};
const SwayRule kParasolRule{2.0f, 25.0f, 2.0f, 4.0f};

}  // namespace

// ---- Tree ----

Tree::Tree(RandomState seed_, f32 scale_, const Placement* p)
    : Actor(Actor::kLinkAtBirth), Node(p), seed(seed_), scale(scale_) {
  startAwake(&sway);
  enableCollide();
}

void Tree::onTransformed() {
  f32 s = 5.0f * scale;
  Box local = makeBox(-s, 0.0f, -s, s, s, s);
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Tree::collide(CollisionQuery* query) {
  // The trunk: the segment from the crown's centre 5 x scale up, a box of no width.
  Box trunk = makeBox(0.0f, 0.0f, 0.0f, 0.0f, 5.0f * scale, 0.0f);
  collideLocalBox(query, this, &trunk, 0x48);
}

void Tree::release() {
  if (sway.awake) Actor::unlink(this);
  Node::release();
}

void Tree::act() {
  SwayRule rule = kTreeRule;
  rule.height *= scale;
  swayStep(this, this, &sway.timer, sway.lastDrawFrame, &sway.active, &sway.awake, sway.displacement,
           sway.velocity, 5, rule, [] { return (randNext(&TreeChances::random) & 15u) != 0; });
}

void Tree::draw() {
  wake(this, &sway.lastDrawFrame, &sway.awake, &sway.timer, &sway.active);
  gRenderer->bindTextureNearest(TextureId::TreeCrown);
  glPushMatrix();
  glMultMatrixf(world.m);
  const bool scaled = scale != 1.0f;
  if (scaled) {
    glEnable(GL_NORMALIZE);
    glScalef(scale, scale, scale);
  }
  if (sway.active) {
    static const f32 kCorner[4][3] = {{5, 0, -5}, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    static const f32 kUv[5][2] = {{0, 0.066f}, {1, 0.066f}, {1, 0.992f}, {0, 0.992f}, {0.5f, 0.531f}};
    static const f32 kUp[5][3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    static const u16 kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    // Group 0 moves the centre, v[4], and groups 1 to 4 the corners. The offsets are in model
    // units, which glScalef then enlarges: 2 becomes 3 at a scale of 1.5.
    f32 v[5][3];
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 3; ++c) v[i][c] = kCorner[i][c] + sway.displacement[i + 1][c];
    for (int c = 0; c < 3; ++c) v[4][c] = sway.displacement[0][c];
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, kUv);
    glNormalPointer(GL_FLOAT, 0, kUp);
    glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, kFan);
  } else {
    meshDraw(meshById(MeshId::TreeCrown));
  }
  if (scaled) glDisable(GL_NORMALIZE);
  glPopMatrix();
  linearFilters();
}

// ---- Palm ----

Palm::Palm(RandomState seed_, f32 scale_, const Placement* p)
    : Actor(Actor::kLinkAtBirth), Node(p), seed(seed_), scale(scale_) {
  startAwake(&sway);
  enableCollide();
}

void Palm::onTransformed() {
  // World axes: from the foot straight up.
  f32 x = world.m[12], y = world.m[13], z = world.m[14];
  box = makeBox(x, y, z, x, y + 10.0f * scale, z);
  sphereFromBox(&sphere, &box);
}

void Palm::collide(CollisionQuery* query) {
  Box local = makeBox(-5.0f, 0.0f, -5.0f, 5.0f, 10.0f * scale, 5.0f);
  collideLocalBox(query, this, &local, 0x48);
}

void Palm::release() {
  if (sway.awake) Actor::unlink(this);
  Node::release();
}

void Palm::act() {
  SwayRule rule = kPalmRule;
  rule.height *= scale;
  swayStep(this, this, &sway.timer, sway.lastDrawFrame, &sway.active, &sway.awake, sway.displacement,
           sway.velocity, 5, rule, [this] { return (randNext(&seed) & 15u) != 0; });
}

// Group 0 carries the whole crown and groups 1 to 4 add to its corners. With scale 1, a centre
// offset of 2 and a corner offset of 0.5, the mid trunk moves 0.5, the top 2 and that corner 2.5.
void palmWobbledPositions(const Sway5* s, f32 scale, f32 out[17 * 3]) {
  const f32* base = meshById(MeshId::PalmModel)->positions;
  f32 c[3];
  for (int k = 0; k < 3; ++k) c[k] = scale * s->displacement[0][k];
  for (int v = 0; v < 17; ++v) {
    for (int k = 0; k < 3; ++k) {
      f32 move = 0.0f;
      if (v >= 13) move = c[k] + scale * s->displacement[v - 12][k];  // the crown's corners
      else if (v >= 8) move = c[k];                                   // trunk top and tip
      else if (v >= 4) move = c[k] / 4.0f;                            // mid trunk
      out[3 * v + k] = base[3 * v + k] + move;                        // the base stays
    }
  }
}

void Palm::draw() {
  wake(this, &sway.lastDrawFrame, &sway.awake, &sway.timer, &sway.active);
  gRenderer->bindTextureNearest(TextureId::PalmLeaves);
  glPushMatrix();
  glMultMatrixf(world.m);
  const bool scaled = scale != 1.0f;
  if (scaled) {
    glEnable(GL_NORMALIZE);
    glScalef(scale, scale, scale);
  }
  const Mesh* model = meshById(MeshId::PalmModel);
  if (sway.active) {
    static f32 shared[17 * 3];  // one buffer serves the frame being drawn
    palmWobbledPositions(&sway, scale, shared);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, shared);
    glTexCoordPointer(2, GL_FLOAT, 0, model->texCoords);
    glNormalPointer(GL_FLOAT, 0, model->normals);
    glDrawElements(GL_TRIANGLES, model->indexCount, GL_UNSIGNED_SHORT, model->indices);
  } else {
    meshDraw(model);
  }
  if (scaled) glDisable(GL_NORMALIZE);
  glPopMatrix();
  linearFilters();
}

// ---- Parasol ----

namespace {
const Mesh* parasolModel(RandomState seed) {
  // Works on a copy of the seed. Of 16 values, 7 give A, 5 give B and 4 give C.
  u32 k = randNext(&seed) & 15u;
  return meshById(k <= 6 ? MeshId::ParasolA : (k <= 11 ? MeshId::ParasolB : MeshId::ParasolC));
}
}  // namespace

Parasol::Parasol(const Placement* p, RandomState seed_)
    : Actor(Actor::kLinkAtBirth), Node(p), seed(seed_), mesh(parasolModel(seed_)) {
  // Without it the first wobble chance would reuse the number that chose the model.
  randNext(&seed);  // the draw that chose the model
  lastDrawFrame = GameGlobals::frame;
}

void Parasol::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Parasol::release() {
  if (awake) Actor::unlink(this);
  Node::release();
}

void Parasol::act() {
  f32 disp[1][3] = {{displacement[0], displacement[1], displacement[2]}};
  f32 vel[1][3] = {{velocity[0], velocity[1], velocity[2]}};
  swayStep(this, this, &timer, lastDrawFrame, &active, &awake, disp, vel, 1, kParasolRule,
           [this] { return (randNext(&seed) & 7u) != 0; });
  for (int c = 0; c < 3; ++c) {
    displacement[c] = disp[0][c];
    velocity[c] = vel[0][c];
  }
}

void Parasol::draw() {
  wake(this, &lastDrawFrame, &awake, &timer, &active);
  gRenderer->bindTextureClamped(TextureId::PropsAtlas);
  glPushMatrix();
  // Comes before the world matrix, so the offset acts along world axes, those swayStep works in.
  if (active) glTranslatef(displacement[0], displacement[1], displacement[2]);
  glMultMatrixf(world.m);
  meshDraw(mesh);
  glPopMatrix();
}

void Parasol::drawShadow() {
  glPushMatrix();
  if (active) glTranslatef(displacement[0], displacement[1], displacement[2]);
  glMultMatrixf(world.m);
  // The texture matrix gets the same transforms as the modelview, so that the shadow texture
  // follows the displaced parasol. Each pop acts on the current matrix mode, so the mode must
  // change back before the last one.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  if (active) glTranslatef(displacement[0], displacement[1], displacement[2]);
  glMultMatrixf(world.m);
  meshDrawProjected(mesh);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
