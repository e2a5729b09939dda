/*
 * Moves a shell one tick, sometimes leaves a smoke puff, draws its body and flame, and shuts down
 * trail and sound at the end. Position, velocities and random seed belong to the caller and are
 * changed through pointers.
 */
#include "weapons/shell_flight.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "effects/line3d.h"
#include "effects/projectile.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/node.h"
#include "engine/sound/sound.h"

void advanceShell(Placement* at, Vec3* previous, Vec3* carried, const Vec3& own, f32 keep) {
  *previous = Vec3{at->x, at->y, at->z};
  at->x += carried->x + own.x;
  at->y += carried->y + own.y;
  at->z += carried->z + own.z;
  // Decay comes after the move, so the first tick uses the full launch velocity: with keep 0.5, a
  // carried 2 adds 2, then 1, then 0.5.
  vecScaled(carried, carried, keep);
}

void puffShellSmoke(RandomState* seed, const Vec3& now, f32 size) {
  if ((randNext(seed) & 1u) != 0) return;
  const Vec3 still{0.0f, 0.0f, 0.0f};
  attachEffect(GameGlobals::effectsLayer,
               poolNew<Explo>(randNext(seed), &still, &now, size, 0.1f, 2.0f, TextureId::Sparks, 0.0f));
}

void endSmokingFlight(Line3D** trail, const Node* shell) {
  // Clearing the caller's pointer keeps a repeated call from letting go twice.
  if (*trail) (*trail)->letGo();
  *trail = nullptr;
  if (gSound) gSound->stopLoop(SoundId::MissileFlight, shell);
}

void drawShellBody(Node* shell, const Vec3* along, MeshId model) {
  faceAlong(&shell->placement, along);
  gRenderer->bindTextureClamped(TextureId::PropsAtlas);
  meshDrawAt(&shell->world, meshById(model));
}

void drawShellFlame(const Node* shell, f32 sx, f32 sy, f32 sz) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::Flame, true);
  glDisable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glMultMatrixf(shell->world.m);
  glRotatef(180, 0, 1, 0);
  glScalef(sx, sy, sz);
  // Applied to the quad first: its centre goes to -1, scales to -sz, and the half turn puts it at
  // +sz, behind a shell facing -Z.
  glTranslatef(0, 0, -1);
  meshDraw(unitQuad());
  glPopMatrix();
}
