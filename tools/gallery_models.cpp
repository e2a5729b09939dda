// Contact sheets of every embedded model: lit, textured, seen from a
// three-quarter view and labelled with its id. Usage: gallery_models [folder]
// (default: $QD_TEST_OUTPUT or the current folder); writes models_<n>.png.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/model_uv_layout.h"
#include "engine/gfx/mesh.h"
#include "engine/png.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

const int kCols = 8, kRows = 4, kCell = 200;
const int kSheetW = kCols * kCell, kSheetH = kRows * kCell;

// The texture each model is drawn with in the game (-1: drawn untextured).
const i16 kMeshTexture[kMeshCount] = {
    52, 46, 81, 23, 30, 56, 17, 23, 24, 25, 25, 32, 25, 25, 25, 30,   // 0-15
    25, 33, 17, 85, 88, 88, 88, 88, 17, 31, 25, 0,  0,  0,  0,  0,    // 16-31
    0,  0,  72, 25, 89, 25, 89, 17, 74, 74, 74, 74, 74, 74, 74, 74,   // 32-47
    39, 40, 25, 25, 57, 57, 25, 48, 24, 25, 25, 25, 23, 47, 63, 58,   // 48-63
    58, 59, 60, 25, 25, 62, 25, 35, 35, 64, 66, 66, 66, 66, 66, 49,   // 64-79
    66, 66, 66, 25, 69, 57, 57, 87, 25, 71, 34, 36, 34, 34, 37, 37,   // 80-95
    37, 37, 35, 35, 35, 25, 17, 25, 25, 70, 70, 80, 67, 67, 25, 17,   // 96-111
    25, 13, 13, 22, 10, 67, 17, 1,  37, 17, 17, 10, 83, 83, 83, 83};  // 112-127

// People and the motorcycle face +z; everything else that has a front faces -z.
bool facesPlusZ(int id) { return (id >= 40 && id <= 47) || id == 98 || id >= 124; }

struct Rgb {
  u8 r, g, b;
};

// Stand-in pictures in the layouts the models are mapped for, so the sheet
// shows what the UVs pick even before the real images exist.
struct Picture {
  int side;
  std::vector<u8> px;
  Picture(int s, Rgb fill) : side(s), px(s * s * 4) { rect(0, 0, 1, 1, fill); }
  void rect(f32 u0, f32 v0, f32 u1, f32 v1, Rgb c) {
    for (int y = (int)(v0 * side); y < (int)(v1 * side); y++)
      for (int x = (int)(u0 * side); x < (int)(u1 * side); x++) {
        u8* p = &px[(y * side + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
  }
  void stripes(f32 u0, f32 v0, f32 u1, f32 v1, Rgb a, Rgb b, int n) {
    for (int i = 0; i < n; i++) rect(u0 + (u1 - u0) * i / n, v0, u0 + (u1 - u0) * (i + 1) / n, v1, i % 2 ? b : a);
  }
};

const Rgb kPropChips[16] = {{235, 230, 218}, {172, 174, 178}, {82, 84, 90}, {32, 32, 34}, {190, 96, 62}, {214, 190, 146},
                            {142, 98, 62},   {74, 142, 62},   {0, 0, 0},    {0, 0, 0},  {0, 0, 0},   {150, 52, 42},
                            {232, 192, 44},  {102, 112, 62},  {52, 102, 190}, {44, 62, 92}};
const Rgb kShipChips[16] = {{44, 72, 122},  {160, 52, 42},  {172, 152, 122}, {236, 236, 230}, {0, 0, 0},    {200, 62, 42},
                            {32, 32, 32},   {72, 72, 78},   {182, 182, 188}, {44, 62, 92},   {20, 20, 22}, {142, 82, 52},
                            {122, 127, 132}, {92, 97, 102}, {110, 114, 120}, {200, 40, 40}};

Picture chipPicture(const Rgb* chips, bool ship, Rgb hull) {
  Picture p(64, {255, 0, 255});
  for (int k = 0; k < 16; k++) {
    UvChip c = uvGrid4(k);
    Rgb col = (ship && k == 0) ? hull : chips[k];
    p.rect(c.u0, c.v0, c.u1, c.v1, col);
  }
  if (!ship) {
    UvChip c = uvGrid4(8);
    p.stripes(c.u0, c.v0, c.u1, c.v1, {200, 50, 45}, {240, 236, 228}, 4);
    c = uvGrid4(9);
    p.stripes(c.u0, c.v0, c.u1, c.v1, {50, 90, 180}, {240, 236, 228}, 4);
    c = uvGrid4(10);
    p.stripes(c.u0, c.v0, c.u1, c.v1, {230, 180, 40}, {240, 236, 228}, 4);
  } else {
    UvChip c = uvGrid4(4);
    p.rect(c.u0, c.v0, c.u1, c.v1, {236, 236, 230});
    p.rect(c.u0, c.v0 + 0.08f, c.u1, c.v1 - 0.08f, {40, 50, 70});
  }
  return p;
}

Picture vehiclePicture(Rgb paint, Rgb paint2) {
  Picture p(128, paint);
  Rgb glass = {40, 52, 70}, tyre = {28, 28, 30};
  // Top view: windscreen and rear window bands across the cabin.
  p.rect(0.06f, 0.3f, 0.44f, 0.38f, glass);
  p.rect(0.08f, 0.66f, 0.42f, 0.72f, glass);
  p.rect(0.02f, 0.02f, 0.48f, 0.05f, {230, 230, 200});
  // Side: window band, dark sill.
  p.rect(0.5f, 0.0f, 1.0f, 0.5f, paint);
  p.rect(0.62f, 0.05f, 0.9f, 0.2f, glass);
  p.rect(0.5f, 0.38f, 1.0f, 0.5f, {60, 60, 64});
  // Front and back.
  p.rect(0.52f, 0.52f, 0.73f, 0.6f, glass);
  p.rect(0.53f, 0.66f, 0.56f, 0.7f, {240, 240, 210});
  p.rect(0.69f, 0.66f, 0.72f, 0.7f, {240, 240, 210});
  p.rect(0.77f, 0.52f, 0.98f, 0.6f, glass);
  p.rect(0.78f, 0.66f, 0.81f, 0.7f, {200, 30, 30});
  p.rect(0.94f, 0.66f, 0.97f, 0.7f, {200, 30, 30});
  const Rgb chips[8] = {paint, glass, tyre, {150, 152, 158}, {200, 30, 30}, {230, 150, 30}, {20, 20, 20}, paint2};
  for (int k = 0; k < 8; k++) {
    UvChip c = uvVehicleChip((VehicleChip)k);
    p.rect(c.u0, c.v0, c.u1, c.v1, chips[k]);
  }
  return p;
}

Picture pictureFor(int tex) {
  switch (tex) {
    case 25: return chipPicture(kPropChips, false, {});
    case 66: return chipPicture(kShipChips, true, {44, 72, 122});
    case 67: return chipPicture(kShipChips, true, {112, 118, 124});
    case 68: return chipPicture(kShipChips, true, {30, 100, 70});
    case 34: return vehiclePicture({200, 52, 44}, {150, 40, 36});
    case 35: return vehiclePicture({236, 232, 222}, {60, 90, 160});
    case 36: return vehiclePicture({236, 236, 236}, {20, 20, 24});
    case 37: return vehiclePicture({104, 112, 66}, {80, 86, 50});
    case 38: return vehiclePicture({190, 168, 120}, {150, 130, 90});
    case 13: {
      Picture p = vehiclePicture({60, 78, 100}, {40, 50, 62});
      const Rgb chips[4] = {{60, 78, 100}, {50, 52, 56}, {40, 52, 70}, {200, 40, 40}};
      for (int k = 0; k < 4; k++) {
        UvChip c = uvChopperChip((ChopperChip)k);
        p.rect(c.u0, c.v0, c.u1, c.v1, chips[k]);
      }
      return p;
    }
    case 74: case 83: {
      Picture p(64, {60, 60, 70});
      for (int cell = 0; cell < 8; cell++) {
        f32 u0 = (cell % 4) * 0.25f, v0 = (cell / 4) * 0.5f;
        const Rgb shirts[8] = {{200, 60, 50}, {60, 110, 190}, {230, 200, 80}, {80, 150, 80}, {230, 200, 170}, {0, 0, 0}, {90, 100, 60}, {40, 40, 40}};
        for (f32 half : {0.f, 0.125f}) {
          p.rect(u0 + half, v0, u0 + half + 0.125f, v0 + 0.1f, {90, 60, 40});
          p.rect(u0 + half + 0.02f, v0 + 0.03f, u0 + half + 0.105f, v0 + 0.075f, half ? Rgb{90, 60, 40} : Rgb{220, 175, 140});
          p.rect(u0 + half, v0 + 0.1f, u0 + half + 0.125f, v0 + 0.28f, shirts[cell]);
          p.rect(u0 + half, v0 + 0.28f, u0 + half + 0.125f, v0 + 0.5f, {50, 55, 80});
        }
      }
      return p;
    }
    case 88: case 89: case 90: {
      Picture p(128, {150, 140, 130});
      p.rect(0, 0, 1, 0.25f, {222, 206, 176});
      p.rect(0, 0.25f, 1, 0.375f, {240, 236, 228});
      p.rect(0, 0.375f, 1, 0.5f, {200, 186, 160});
      return p;
    }
    case 58: case 59: {
      Picture p(32, tex == 58 ? Rgb{196, 100, 66} : Rgb{120, 120, 126});
      for (int i = 0; i < 6; i++) p.rect(0, i * 0.125f, 1, i * 0.125f + 0.02f, {90, 50, 40});
      p.rect(0, 0.75f, 1, 1, {238, 230, 214});
      return p;
    }
    case 17: {
      Picture p(64, {180, 200, 220});
      p.rect(0, 0.5f, 1, 1, {120, 110, 100});
      return p;
    }
    default: {
      u32 h = (u32)tex * 2654435761u;
      return Picture(16, {(u8)(120 + (h >> 8) % 120), (u8)(120 + (h >> 16) % 120), (u8)(120 + (h >> 24) % 120)});
    }
  }
}

// 3 x 5 digits for the labels, drawn straight into the read-back sheet.
const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
                           "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
void label(std::vector<u8>& sheet, int x, int y, int value) {
  std::string s = std::to_string(value);
  const int k = 3;
  for (size_t c = 0; c < s.size(); c++)
    for (int gy = -1; gy < 6; gy++)
      for (int gx = -1; gx < 4; gx++) {
        bool on = gx >= 0 && gx < 3 && gy >= 0 && gy < 5 && kDigits[s[c] - '0'][gy * 3 + gx] == '1';
        for (int py = 0; py < k; py++)
          for (int px = 0; px < k; px++) {
            int X = x + ((int)c * 4 + gx) * k + px, Y = y + gy * k + py;
            if (X < 0 || Y < 0 || X >= kSheetW || Y >= kSheetH) continue;
            u8* p = &sheet[((size_t)(kSheetH - 1 - Y) * kSheetW + X) * 4];
            u8 v = on ? 255 : 20;
            p[0] = p[1] = p[2] = v;
          }
      }
}

void drawModel(int id, int cx, int cy, const std::vector<GLuint>& tex) {
  const Mesh* m = meshById((MeshId)id);
  f32 mn[3], mx[3];
  meshExtents(m, mn, mx);
  f32 c[3], r = 0;
  for (int a = 0; a < 3; a++) {
    c[a] = (mn[a] + mx[a]) / 2;
    r += (mx[a] - mn[a]) * (mx[a] - mn[a]) / 4;
  }
  r = std::fmax(std::sqrt(r), 0.05f);
  glViewport(cx * kCell, (kRows - 1 - cy) * kCell, kCell, kCell);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, 1, r * 0.1, r * 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  f32 dz = facesPlusZ(id) ? 1.f : -1.f;
  f32 d = r / std::sin(15 * 3.14159f / 180) * 1.02f;
  f32 e[3] = {0.62f, 0.52f, 0.59f * dz};
  gluLookAt(c[0] + e[0] * d, c[1] + e[1] * d, c[2] + e[2] * d, c[0], c[1], c[2], 0, 1, 0);
  GLfloat sun[4] = {125, 200, 75 * dz, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  int t = kMeshTexture[id];
  if (t >= 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex[t]);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  meshDraw(m);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : (std::getenv("QD_TEST_OUTPUT") ? std::getenv("QD_TEST_OUTPUT") : ".");
  scriptedSetClientSize(kSheetW, kSheetH);
  if (!platformCreateWindow("models", kSheetW, kSheetH)) return 1;
  platformMakeCurrent();

  std::vector<GLuint> tex(102, 0);
  glGenTextures(102, tex.data());
  for (int t = 0; t < 102; t++) {
    Picture p = pictureFor(t);
    glBindTexture(GL_TEXTURE_2D, tex[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.side, p.side, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.px.data());
  }
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  GLfloat amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.75f, 0.75f, 0.72f, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  const int perSheet = kCols * kRows;
  for (int sheet = 0; sheet * perSheet < kMeshCount; sheet++) {
    glViewport(0, 0, kSheetW, kSheetH);
    glClearColor(0.56f, 0.66f, 0.72f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < perSheet && sheet * perSheet + i < kMeshCount; i++)
      drawModel(sheet * perSheet + i, i % kCols, i / kCols, tex);
    glFinish();
    std::vector<u8> px((size_t)kSheetW * kSheetH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSheetW, kSheetH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int i = 0; i < perSheet && sheet * perSheet + i < kMeshCount; i++)
      label(px, (i % kCols) * kCell + 6, (i / kCols) * kCell + 6, sheet * perSheet + i);
    std::string path = dir + "/models_" + std::to_string(sheet) + ".png";
    if (!writePngRgba(path.c_str(), kSheetW, kSheetH, px.data(), true)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  platformDestroyWindow();
  return 0;
}
