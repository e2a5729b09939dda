// Contact sheets of every embedded model: lit, textured, seen from a
// three-quarter view with its own picture and labelled with its id.
//   gallery_models [folder]          all models, models_<n>.png
//   gallery_models folder id...      close-ups, each model also seen from above
//                                    as the mission camera sees it (zoom_<n>.png)
// (folder default: $QD_TEST_OUTPUT or the current folder).
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/texture_data.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"
#include "engine/png.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

// Draws models with OpenGL into one window, reads the pixels back, stamps the id labels on them
// and writes each sheet as a PNG. main uploads the textures, sets the lighting, and chooses the
// ids and the grid; for each sheet it calls drawModel cell by cell and then label on the copy in
// memory. The grid variables are shared: main must settle them before the first drawModel, which
// turns a cell into a viewport with them. GL calls need the context made current first.
const int kSheetW = 1600, kSheetH = 800;
// Columns times cell and rows times cell must fill the sheet: 8 x 200 by 4 x 200 here, 4 x 400 by
// 2 x 400 for close-ups, both 1600 x 800.
int kCols = 8, kRows = 4, kCell = 200;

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

// 3 x 5 digits for the labels, drawn straight into the read-back sheet.
const char* kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
                           "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
// x and y are the label's top left corner, counted from the top of the sheet; pixels outside the
// sheet are skipped.
void label(std::vector<u8>& sheet, int x, int y, int value) {
  std::string s = std::to_string(value);
  const int k = 3;
  // Starting at -1 puts a dark border one font dot wide around each digit. Digits advance four
  // dots, so neighbours share a border column.
  for (size_t c = 0; c < s.size(); c++)
    for (int gy = -1; gy < 6; gy++)
      for (int gx = -1; gx < 4; gx++) {
        bool on = gx >= 0 && gx < 3 && gy >= 0 && gy < 5 && kDigits[s[c] - '0'][gy * 3 + gx] == '1';
        for (int py = 0; py < k; py++)
          for (int px = 0; px < k; px++) {
            int X = x + ((int)c * 4 + gx) * k + px, Y = y + gy * k + py;
            if (X < 0 || Y < 0 || X >= kSheetW || Y >= kSheetH) continue;
            // glReadPixels delivers the bottom row first, so Y = 6 lands in buffer row 793.
            u8* p = &sheet[((size_t)(kSheetH - 1 - Y) * kSheetW + X) * 4];
            u8 v = on ? 255 : 20;
            p[0] = p[1] = p[2] = v;
          }
      }
}

// Fits the sphere around the model's bounding box into cell (cx, cy), with cy counted from the
// top, so large and small models fill their cells alike.
void drawModel(int id, int cx, int cy, const std::vector<GLuint>& tex, bool fromAbove = false) {
  const Mesh* m = meshById((MeshId)id);
  f32 mn[3], mx[3];
  meshExtents(m, mn, mx);
  f32 c[3], r = 0;
  for (int a = 0; a < 3; a++) {
    c[a] = (mn[a] + mx[a]) / 2;
    // Sums the squared half extents; the root below is half the box diagonal. A 2 x 4 x 4 box
    // gives 1 + 4 + 4 = 9, so r = 3.
    r += (mx[a] - mn[a]) * (mx[a] - mn[a]) / 4;
  }
  // The floor keeps the near plane and the eye distance above zero for a model with no extent.
  r = std::fmax(std::sqrt(r), 0.05f);
  // Viewports count from the bottom, so the row is flipped.
  glViewport(cx * kCell, (kRows - 1 - cy) * kCell, kCell, kCell);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, 1, r * 0.1, r * 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  f32 dz = facesPlusZ(id) ? 1.f : -1.f;
  // A sphere touches the edges of a 30 degree view at r / sin(15 degrees); 2% is added as margin.
  // That is about 3.94 r, so the sphere lies well between the clip planes at 0.1 r and 10 r.
  f32 d = r / std::sin(15 * 3.14159f / 180) * 1.02f;
  // Nearly a unit vector, so d stays the true distance; dz moves the eye round to the model's
  // front.
  f32 e[3] = {0.62f, 0.52f, 0.59f * dz};
  // Looking straight down, a +y up vector would be parallel to the view, so -z points up the
  // picture.
  if (fromAbove) gluLookAt(c[0], c[1] + d, c[2], c[0], c[1], c[2], 0, 0, -1);
  else gluLookAt(c[0] + e[0] * d, c[1] + e[1] * d, c[2] + e[2] * d, c[0], c[1], c[2], 0, 1, 0);
  // The zero w makes this a direction. It must be set after gluLookAt, because GL transforms it by
  // the current modelview matrix; its z follows dz so fronts are lit alike.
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

  // The game's own pictures, uploaded as the texture bank does.
  std::vector<GLuint> tex(kTextureCount, 0);
  for (int t = 0; t < kTextureCount; t++) {
    TextureImageInfo info;
    readTextureImage(gTextureImages[t], &info);
    // Stored under the image number, which is what kMeshTexture holds.
    tex[t] = uploadTexture(&info);
  }
  glEnable(GL_ALPHA_TEST);
  // Drops texels with alpha of 0.33 or less, so cut-out shapes need no blending or sorting.
  glAlphaFunc(GL_GREATER, 0.33f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  GLfloat amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.75f, 0.75f, 0.72f, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  std::vector<int> ids;
  for (int i = 2; i < argc; i++) ids.push_back(std::atoi(argv[i]));
  bool zoom = !ids.empty();
  // The grid has to change before perSheet is computed from it.
  if (!zoom)
    for (int id = 0; id < kMeshCount; id++) ids.push_back(id);
  else
    kCols = 4, kRows = 2, kCell = 400;
  // A close-up sheet holds four models: three-quarter view above, top view below.
  const int perSheet = zoom ? kCols : kCols * kRows;
  // The last sheet may be partly filled: six close-ups make one sheet of four and one of two.
  for (int sheet = 0; sheet * perSheet < (int)ids.size(); sheet++) {
    glViewport(0, 0, kSheetW, kSheetH);
    glClearColor(0.56f, 0.66f, 0.72f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int count = std::min(perSheet, (int)ids.size() - sheet * perSheet);
    for (int i = 0; i < count; i++) {
      int id = ids[sheet * perSheet + i];
      if (id < 0 || id >= kMeshCount) continue;
      drawModel(id, i % kCols, i / kCols, tex);
      // perSheet equals kCols here, so i is also the column.
      if (zoom) drawModel(id, i, 1, tex, true);
    }
    glFinish();
    std::vector<u8> px((size_t)kSheetW * kSheetH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSheetW, kSheetH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // In close-ups i / kCols is 0, so just the upper picture gets a label.
    for (int i = 0; i < count; i++) label(px, (i % kCols) * kCell + 6, (i / kCols) * kCell + 6, ids[sheet * perSheet + i]);
    std::string path = dir + (zoom ? "/zoom_" : "/models_") + std::to_string(sheet) + ".png";
    if (!writePngRgba(path.c_str(), kSheetW, kSheetH, px.data(), true)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  platformDestroyWindow();
  return 0;
}
