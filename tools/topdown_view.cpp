// One model as the mission camera sees it: straight down from 12 units above
// its origin, under the game's sun and material, over four grounds (asphalt,
// roof, water, grass) at the given depth below it. The player's helicopter
// also gets its glass and rotor disc (fast, or slow with --slow); with
// --reflect the models are drawn as the reflective ones are (texture 17
// looked up by the normals, the eye straight above), like the title logo.
//   topdown_view out.png [--slow] [--reflect] [--drop units] [--angle degrees] id...
// Every id is drawn at the origin, so a body and its parts stack.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/texture_data.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"
#include "engine/png.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

const int kW = 1800, kH = 1200;  // four 900 x 600 game views

// The texture the game binds for the models this tool is used on.
int textureFor(int id) {
  switch (id) {
    case 113: case 114: return 13;
    case 115: return 22;
    case 116: return 10;
    case 119: return 1;
    case 120: return 37;
    default: return 25;
  }
}

void groundQuad(GLuint tex, f32 y, f32 texelsPerUnit) {
  const f32 r = 60, rep = r * 2 * texelsPerUnit / 128.0f;
  glBindTexture(GL_TEXTURE_2D, tex);
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  glTexCoord2f(0, rep); glVertex3f(-r, y, r);
  glTexCoord2f(rep, rep); glVertex3f(r, y, r);
  glTexCoord2f(rep, 0); glVertex3f(r, y, -r);
  glTexCoord2f(0, 0); glVertex3f(-r, y, -r);
  glEnd();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: topdown_view out.png [--slow] [--drop units] [--angle degrees] id...\n");
    return 2;
  }
  std::string out = argv[1];
  bool slow = false, reflect = false;
  f32 drop = 10, angle = 20;
  std::vector<int> ids;
  for (int i = 2; i < argc; i++) {
    if (!std::strcmp(argv[i], "--slow")) slow = true;
    else if (!std::strcmp(argv[i], "--reflect")) reflect = true;
    else if (!std::strcmp(argv[i], "--drop") && i + 1 < argc) drop = (f32)std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--angle") && i + 1 < argc) angle = (f32)std::atof(argv[++i]);
    else ids.push_back(std::atoi(argv[i]));
  }
  scriptedSetClientSize(kW, kH);
  if (!platformCreateWindow("topdown", kW, kH)) return 1;
  platformMakeCurrent();
  std::vector<GLuint> tex(kTextureCount, 0);
  for (int t = 0; t < kTextureCount; t++) {
    TextureImageInfo info;
    readTextureImage(gTextureImages[t], &info);
    tex[t] = uploadTexture(&info);
    glBindTexture(GL_TEXTURE_2D, tex[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // Asphalt, a roof surface, sea water and grass.
  const int grounds[4] = {41, 86, 65, 91};
  const f32 density[4] = {12.8f, 12.8f, 128 * 0.125f / 10, 12.8f};

  glViewport(0, 0, kW, kH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLfloat amb[4] = {0.5f, 0.5f, 0.5f, 1}, dif[4] = {1, 1, 1, 1};
  for (int q = 0; q < 4; q++) {
    glViewport((q % 2) * kW / 2, (1 - q / 2) * kH / 2, kW / 2, kH / 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.5, 1.5, -1, 1, 1.5, 200);  // a 900 x 600 window
    glRotatef(90, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Looking straight down; the projection's quarter turn puts eye +x at the
    // top of the screen, so world -z (a vehicle's nose) points up.
    glRotatef(90, 1, 0, 0);
    glRotatef(-90, 0, 1, 0);
    glTranslatef(0, -12, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    const GLfloat sun[4] = {125, 200, 75, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, amb);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, dif);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.33f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    groundQuad(tex[grounds[q]], -drop, density[q]);
    glPushMatrix();
    glRotatef(angle, 0, 1, 0);
    bool chopper = false;
    for (int id : ids) {
      if (id < 0 || id >= kMeshCount) continue;
      chopper = chopper || id == 113 || id == 114;
      const Mesh* mesh = meshById((MeshId)id);
      if (!reflect) {
        glBindTexture(GL_TEXTURE_2D, tex[textureFor(id)]);
        meshDraw(mesh);
        continue;
      }
      // The reflective draw with the eye straight above (elevation 90).
      glBindTexture(GL_TEXTURE_2D, tex[17]);
      glMatrixMode(GL_TEXTURE);
      glPushMatrix();
      glLoadIdentity();
      glScalef(0.5f, 0.5f, 0);
      glTranslatef(1, 1, 0);
      glRotatef(180, 0, 0, 1);
      glRotatef(90, 1, 0, 0);
      glRotatef(angle, 0, 1, 0);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_NORMAL_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, mesh->positions);
      glTexCoordPointer(3, GL_FLOAT, 0, mesh->normals);
      glDisable(GL_LIGHTING);
      glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, mesh->indices);
      glEnable(GL_LIGHTING);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
    }
    if (chopper) {
      glDisable(GL_ALPHA_TEST);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glBindTexture(GL_TEXTURE_2D, tex[22]);
      meshDraw(meshById(MeshId::CockpitGlass));
      glDisable(GL_LIGHTING);
      glColor4f(1, 1, 1, 1);
      glBindTexture(GL_TEXTURE_2D, tex[slow ? 11 : 10]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPushMatrix();
      glTranslatef(0, 2.831f, 0);
      glRotatef(37.0f * (q + 1), 0, 1, 0);
      glScalef(4.26f, 4.26f, 4.26f);
      meshDraw(meshById(MeshId::SmallQuad));
      glPopMatrix();
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
    }
    glPopMatrix();
  }
  glFinish();
  std::vector<u8> px((size_t)kW * kH * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (!writePngRgba(out.c_str(), kW, kH, px.data(), true)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  platformDestroyWindow();
  std::printf("%s\n", out.c_str());
  return 0;
}
