/*
 * Turns two node trees into a frame of fixed-function GL passes, run once for a plain view and
 * twice for stereo. setFocalLength and setCamera must come before renderFrame, because setupEye
 * builds its matrices from the values they store and the tree walks are given the culling volume
 * they compute. renderShadowMap fills the texture that renderPasses projects onto receivers, and
 * setupEye records the modelview with which addLensFlare places flares for drawLensFlares. Code
 * that binds a texture directly has to set boundTexture to -1, or bindTexture may skip a bind it
 * needs.
 */
#include "engine/gfx/renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx/gl_entry_points.h"
#include "engine/gfx/mesh.h"
#include "engine/globals.h"
#include "engine/node.h"

Renderer* gRenderer = nullptr;

void RendererState::resetToStart() {
  shadowBakeTick = 0;
  for (int i = 0; i < 16; ++i) eyeModelview[i] = i % 5 == 0 ? 1.0f : 0.0f;  // identity
  for (LensFlare& f : lensFlares) f = {};
  lensFlareCount = 0;
}

// The order matters: lensFlareElementDim fades elements by index, so a weakening flare loses the
// last entries first and keeps the star longest.
const LensFlareElement lensFlareElements[kLensFlareElementCount] = {
    {1.0f, -1.0f, 1.0f, TextureId::FlareStar, 1},   {-1.0f, 0.9f, 0.2f, TextureId::FlareLargeHalo, 1},
    {1.7f, 0.45f, 0.1f, TextureId::FlareHalo, 2},   {-1.1f, 0.24f, 0.2f, TextureId::FlareHalo, 0},
    {0.3f, 0.21f, 0.5f, TextureId::FlareHalo, 0},   {-0.7f, 0.21f, 0.5f, TextureId::FlareHalo, 2},
    {0.5f, 0.18f, 0.4f, TextureId::FlareHalo, 2},   {-0.5f, 0.18f, 0.4f, TextureId::FlareHalo, 0},
    {0.7f, 0.15f, 0.3f, TextureId::FlareHalo, 0},   {-0.3f, 0.15f, 0.3f, TextureId::FlareHalo, 2},
    {0.4f, 0.12f, 0.2f, TextureId::FlareHalo, 2},   {-0.4f, 0.12f, 0.2f, TextureId::FlareHalo, 0},
    {0.8f, 0.12f, 0.1f, TextureId::FlareHalo, 2},   {-0.9f, 0.12f, 0.1f, TextureId::FlareHalo, 0},
};

// Sun direction of the projected shadow: the vertical turned 20 degrees about
// (-0.707, 0, 0.707). The bake and the receiving texture matrix use the same
// two rotations, so the silhouette lands where the sun throws it.
static const Vec3 kSunDirection = {-0.242f, -0.9397f, -0.242f};
static const f32 kShadowRadius = 7.0f;

namespace {

// The constant quad every sprite shares (texture turned with the projection).
const f32 kSpriteQuadVertices[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
// Here s follows the vertex y and t follows x: corner (1, -1) takes (0, 1). This quarter turn of
// the image matches the turned projection.
const f32 kSpriteQuadTexCoords[8] = {0, 0, 0, 1, 1, 1, 1, 0};
const GLshort kFadeQuad[8] = {-1, -1, 1, -1, 1, 1, -1, 1};

// Serves both as the default material ambient and as the scene's ambient light in setupEye.
const GLfloat kDefaultAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kDefaultDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void bindFramebuffer(GLuint name) {
  gGlEntryPoints.bindFramebufferEXT(GL_FRAMEBUFFER_EXT, name);
}

Node* newRoot() { return poolNew<Node>(); }

}  // namespace

void loadScreenProjection(bool turned) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-GameGlobals::orthoHalfWidth, GameGlobals::orthoHalfWidth, -GameGlobals::orthoHalfHeight,
          GameGlobals::orthoHalfHeight, -1, 1);
  // Multiplied after the ortho, so it acts on vertices first: (1, 0) becomes (0, 1). Drawing x
  // therefore runs up the screen and spans the half height.
  if (turned) glRotatef(90, 0, 0, 1);
}

f32 lensFlareElementDim(f32 alpha, int element) {
  // Element i fades in while alpha goes from i/14 to (i+1)/14. At alpha 0.1, k is 1.4 for element
  // 0 (full), 0.4 for element 1 and -0.6 for element 2, which is not drawn.
  f32 k = 14 * alpha - (f32)element;
  if (k <= 0) return 0;
  return k < 1 ? k : 1;
}

Renderer::Renderer() {
  clearColour = 1;
  eyeSeparation = 0.525f;
  projectionScale = 1.0f;
  // Reads the ortho half extents, so these must be set before a Renderer is constructed.
  setFocalLength(1.5f);
  frustum.cone.radius = 0;

  GameGlobals::screenRoot = newRoot();
  GameGlobals::worldRoot = newRoot();
  GameGlobals::debrisLayer = newRoot();
  GameGlobals::effectsLayer = newRoot();
  GameGlobals::unitsLayer = newRoot();
  // The layers hang under the world root so that one walk of it reaches them; the screen root
  // stays a separate tree that renderPasses walks after the world.
  Node::addChild(GameGlobals::worldRoot, GameGlobals::debrisLayer, false, -1, true);
  Node::addChild(GameGlobals::worldRoot, GameGlobals::effectsLayer, false, -1, true);
  Node::addChild(GameGlobals::worldRoot, GameGlobals::unitsLayer, false, -1, true);

  shadowVolume.axis = kSunDirection;
  shadowVolume.origin = {kSunDirection.x * 200.0f, kSunDirection.y * 200.0f, kSunDirection.z * 200.0f};
  shadowVolume.radius = kShadowRadius;
  // Slope 0 keeps the radius constant along the axis, a cylinder of parallel sun rays. slopeNorm
  // is sqrt(slope * slope + 1), as in setFocalLength, hence 1.
  shadowVolume.slope = 0;
  shadowVolume.slopeNorm = 1.0f;

  shadowReady = 0;
  // Without support shadowReady stays 0, and both renderShadowMap and the receiver walk in
  // renderPasses are skipped.
  if (Platform::renderTargetSupported) buildRenderTarget();
}

// Each step is checked; the first GL error, or a target that is not complete,
// leaves the shadow off (a half-built target would project garbage).
void Renderer::buildRenderTarget() {
  // GL errors stay recorded until read, so an older one would be blamed on the first step below.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The binding found here is put back at the end on success and failure alike, since the caller
  // may have had a framebuffer other than 0 bound.
  GLint saved = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &saved);
  bool ok = glGetError() == GL_NO_ERROR;

  if (ok) {
    gGlEntryPoints.genFramebuffersEXT(1, &shadowFramebuffer);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    bindFramebuffer(shadowFramebuffer);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    gGlEntryPoints.genRenderbuffersEXT(1, &shadowDepthBuffer);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    gGlEntryPoints.bindRenderbufferEXT(GL_RENDERBUFFER_EXT, shadowDepthBuffer);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    gGlEntryPoints.renderbufferStorageEXT(
        GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, kShadowTargetSize, kShadowTargetSize);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    gGlEntryPoints.framebufferRenderbufferEXT(
        GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, shadowDepthBuffer);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    glGenTextures(1, &shadowTexture);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    // A null pointer allocates storage with undefined contents, which renderShadowMap clears
    // before drawing. The format needs alpha because the silhouette is blended by it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kShadowTargetSize, kShadowTargetSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    gGlEntryPoints.framebufferTexture2DEXT(
        GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, shadowTexture, 0);
    ok = glGetError() == GL_NO_ERROR;
  }
  if (ok) {
    const GLenum status = gGlEntryPoints.checkFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    ok = glGetError() == GL_NO_ERROR && status == GL_FRAMEBUFFER_COMPLETE_EXT;
  }
  bindFramebuffer((GLuint)saved);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The binds above bypassed the cache, so it must forget its texture or the next bindTexture
  // could wrongly skip.
  boundTexture = -1;
  while (glGetError() != GL_NO_ERROR) {
  }
  shadowReady = ok ? 1 : 0;
}

// The cone's slope is the half diagonal of the view over the focal length, so the cone passes
// through the corners and encloses the view pyramid. Half extents 1.2 and 0.9 at focal 1.5 give a
// slope of 1 and a slopeNorm of about 1.414. The focal length must not be zero. The frustum planes
// change only at the next setCamera.
void Renderer::setFocalLength(f32 focal) {
  focalLength = focal;
  f32 w = GameGlobals::orthoHalfWidth, h = GameGlobals::orthoHalfHeight;
  frustum.cone.slope = std::sqrt(w * w + h * h) / focal;
  frustum.cone.slopeNorm = std::sqrt(frustum.cone.slope * frustum.cone.slope + 1);
}

static f32 degToRad(f32 degrees) { return (f32)(degrees * kDegToRad); }

Mat3 Renderer::viewRotationMatrix() const {
  Mat3 m;
  std::memcpy(m.m, viewRotation, sizeof m.m);
  return m;
}

void Renderer::setCamera(const f32 angles[3], const Placement* base) {
  for (int i = 0; i < 3; i++) cameraAngles[i] = angles[i];
  eyePosition = {base->x, base->y, base->z};
  baseAngles[0] = base->pitch;
  baseAngles[1] = base->yaw;
  baseAngles[2] = base->roll;

  Mat3 turned;
  mat3Identity(viewRotation);
  std::memcpy(turned.m, viewRotation, sizeof turned.m);
  Mat3* rot = &turned;
  // The followed object's turns come first, then the camera's own relative to them. setupEye
  // applies the same six angles negated and in reverse order, so the two lists must change
  // together or culling and picture disagree.
  mat3RotateY(rot, degToRad(baseAngles[1]));
  mat3RotateX(rot, degToRad(baseAngles[0]));
  mat3RotateZ(rot, degToRad(baseAngles[2]));
  mat3RotateY(rot, degToRad(cameraAngles[1]));
  mat3RotateX(rot, degToRad(cameraAngles[0]));
  mat3RotateZ(rot, degToRad(cameraAngles[2]));
  std::memcpy(viewRotation, turned.m, sizeof turned.m);

  Vec3 forward = {0, 0, -1};
  Vec3 axis;
  mat3TransformVector(&axis, rot, &forward);
  frustum.cone.origin = eyePosition;
  frustum.cone.axis = axis;

  const f32 f = focalLength;
  // The plane normals point out of the visible volume; the near plane, focalLength ahead of the
  // eye, therefore faces back toward it.
  Vec3 nearNormal = {-axis.x, -axis.y, -axis.z};
  Vec3 nearPoint = {eyePosition.x + axis.x * f, eyePosition.y + axis.y * f, eyePosition.z + axis.z * f};
  planeFromNormalPoint(&nearPoint, &frustum.planes[0], &nearNormal);

  const f32 w = GameGlobals::orthoHalfWidth, h = GameGlobals::orthoHalfHeight;
  // The quarter turn of the projection pairs eye-space y with the half width and x with the half
  // height. The edge point (0, w, -f) gives f * w - w * f = 0 against the first normal, and the
  // view direction (0, 0, -1) gives -w, which is inside.
  const Vec3 sides[4] = {{0, f, w}, {0, -f, w}, {f, 0, h}, {-f, 0, h}};
  for (int i = 0; i < 4; i++) {
    Vec3 v = sides[i];
    normalize(&v);
    Vec3 n;
    mat3TransformVector(&n, rot, &v);
    planeFromNormalPoint(&eyePosition, &frustum.planes[1 + i], &n);
  }
}

// Draws without a colour of their own count on this material, so a coloured draw has to end with
// it.
void Renderer::resetMaterial() {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kDefaultAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDefaultDiffuse);
}

void Renderer::setupEye(int eye, f32 tiltDegrees, f32 offset) {
  eyeOffset = offset;
  // Eye 0 writes all channels, eye 1 green and blue, eye 2 red, so two stereo pictures can share
  // one colour buffer.
  glColorMask(eye != 1, eye != 2, eye != 2, GL_TRUE);

  const f32 w = GameGlobals::orthoHalfWidth, h = GameGlobals::orthoHalfHeight;
  const f32 s = projectionScale;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Extents and near distance share the factor s, so the field of view stays the same and just the
  // near plane moves: focal 1.5 with s 0.5 puts it at 0.75.
  glFrustum(-w * s, w * s, -h * s, h * s, focalLength * s, 200.0);
  glRotatef(90, 0, 0, 1);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The projection's quarter turn makes eye-space y the screen's horizontal
  // (screen right = -y), so the eyes part along y and toe in about x.
  glRotatef(tiltDegrees, 1, 0, 0);
  glTranslatef(0, offset, 0);
  glRotatef(-cameraAngles[2], 0, 0, 1);
  glRotatef(-cameraAngles[0], 1, 0, 0);
  glRotatef(-cameraAngles[1], 0, 1, 0);
  glRotatef(-baseAngles[2], 0, 0, 1);
  glRotatef(-baseAngles[0], 1, 0, 0);
  glRotatef(-baseAngles[1], 0, 1, 0);
  glTranslatef(-eyePosition.x, -eyePosition.y, -eyePosition.z);
  glGetFloatv(GL_MODELVIEW_MATRIX, RendererState::eyeModelview);

  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kDefaultAmbient);
  // With w = 0 this is a direction, not a place. GL transforms it by the current modelview, so it
  // must be set after the camera matrix to stay fixed in the world.
  const GLfloat lightPosition[4] = {125, 200, 75, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  resetMaterial();
}

void Renderer::renderFrame() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // glClear obeys the colour mask, so a mask left by one eye would leave channels of the old
  // picture.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(clearColour ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);

  if (GameGlobals::config.bit(Config::stereo3D)) {
    setupEye(2, 2.4f, -eyeSeparation);
    renderPasses();
    // Depth alone is cleared: the first eye's red must survive while the second eye needs a fresh
    // depth test.
    glClear(GL_DEPTH_BUFFER_BIT);
    setupEye(1, -2.4f, eyeSeparation);
    renderPasses();
    // Later drawing, such as the flares and the fade, would otherwise reach green and blue only.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  } else {
    setupEye(0, 0, 0);
    renderPasses();
  }
}

void Renderer::renderPasses() {
  Node* world = GameGlobals::worldRoot;
  Node* screen = GameGlobals::screenRoot;

  // Opaque.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.33f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  // The queue is open just for the world walk. It is drained before the screen tree is walked, so
  // screen draws go out at once and after the world's.
  opaqueQueueOpen = sortOpaque != 0;
  world->drawTree(&frustum, 0x3e);
  opaqueQueueOpen = false;
  drainOpaque();
  screen->drawTree(&frustum, 0x3e);

  // Projected shadow: receivers draw again with their positions carried
  // through this texture matrix into the shadow texture.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Receivers repeat geometry already in the depth buffer, so equal depth has to pass; GL_LESS
  // would reject them.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_ALPHA_TEST);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // The shadow texture has a single level, and GL's default minification filter wants mipmaps, so
  // without this filter it would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  boundTexture = -1;
  glColor4f(1, 1, 1, 0.5f);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // Read from the last call up: a position is taken relative to the shadow origin, turned so that
  // the sun's axis becomes the texture's depth, scaled and centred. A point 5 units from the axis
  // lands 0.3 from the centre, at 0.8 or 0.2.
  glTranslatef(0.5f, 0.5f, 0);
  glScalef(0.06f, 0.06f, 0.06f);
  glRotatef(90, 1, 0, 0);
  glRotatef(20, -0.707f, 0, 0.707f);
  glTranslatef(-shadowVolume.origin.x, -shadowVolume.origin.y, -shadowVolume.origin.z);
  glMatrixMode(GL_MODELVIEW);
  if (shadowReady) world->drawShadowTree(&shadowVolume);

  // Translucent, keeping the blend and depth state of the shadow pass.
  glEnable(GL_LIGHTING);
  // Without the reset the shadow matrix would distort the texture coordinates of the draws that
  // follow.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glColor4f(1, 1, 1, 1);
  // Entries pushed before this point are dropped, and in stereo each eye collects its own list.
  sortedCount = 0;
  world->drawTranslucentTree();
  screen->drawTranslucentTree();

  // Sorted, lowest first.
  while (sortedCount > 0) {
    // The node is drawn while still at the root. drawSorted must not push entries, because the pop
    // removes whatever is at the root by then.
    sorted[0].node->drawSorted();
    popSorted();
  }

  // The depth mask must be on again before the next depth clear, which obeys it; in stereo that
  // clear comes right after the first eye.
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Inserts into a binary heap with the lowest key at the root, moving larger or equal parents down
// until the slot fits. Pushing 1 onto keys 2, 5, 3 starts at slot 3, moves 5 and then 2 down, and
// gives 1, 2, 3, 5. Entries above the eye are dropped. Equal keys come out in no promised order.
void Renderer::pushSorted(Node* node, f32 key) {
  if (key > eyePosition.y) return;
  if (sortedCount == kSortedCapacity) {
    // A full heap keeps the highest keys: a new entry no higher than the root is dropped,
    // otherwise the root makes room.
    if (sorted[0].key >= key) return;
    popSorted();
  }
  int n = sortedCount++;
  while (n > 0) {
    int parent = (n - 1) / 2;
    if (sorted[parent].key < key) break;
    sorted[n] = sorted[parent];
    n = parent;
  }
  sorted[n].node = node;
  sorted[n].key = key;
}

// Removes the root by taking the last entry and moving smaller children up until it fits. From 1,
// 2, 3, 5 the entry 5 is lifted out, 2 moves to the root and 5 takes slot 1, leaving 2, 5, 3.
void Renderer::popSorted() {
  if (sortedCount <= 0) return;
  sortedCount--;
  const SortedEntry moved = sorted[sortedCount];
  int i = 0;
  for (;;) {
    int child = 2 * i + 1;
    if (child >= sortedCount) break;
    if (child + 1 < sortedCount && sorted[child].key >= sorted[child + 1].key) child++;
    if (!(sorted[child].key <= moved.key)) break;
    sorted[i] = sorted[child];
    i = child;
  }
  sorted[i] = moved;
}

void Renderer::bindTexture(TextureId id, bool repeat) {
  const u8 wantRepeat = repeat ? 1 : 0;
  if ((i32)id != boundTexture) {
    glBindTexture(GL_TEXTURE_2D, gTextureBank->names[(int)id]);
    boundTexture = (i32)id;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Wrap is a property of the texture object, so the cached value says nothing about the new
    // texture. Storing the opposite of the wish forces the block below to set it.
    boundRepeat = !wantRepeat;
  }
  if (boundRepeat != wantRepeat) {
    boundRepeat = wantRepeat;
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
}

// Shares the cache with bindTexture. Filters are set when the id changes, so asking for the id
// already bound keeps the filter it has.
void Renderer::bindTextureNearest(TextureId id) {
  if ((i32)id != boundTexture) {
    glBindTexture(GL_TEXTURE_2D, gTextureBank->names[(int)id]);
    boundTexture = (i32)id;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boundRepeat = 1;
  }
  if (boundRepeat != 0) {
    boundRepeat = 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

void Renderer::bindTextureClamped(TextureId id) { bindTexture(id, false); }

// Uses normals as texture coordinates, turned into a frame that faces the eye, so the image
// appears to slide over the mesh as the view moves. A unit normal pointing straight at the eye
// becomes (0, 0, 1) after the heading and elevation turns, then (0.5, 0.5), the middle of the
// texture. The node's matrix goes only into the texture matrix here, so the caller sets the
// modelview and binds the texture.
void Renderer::drawMeshReflective(const Node* node, const Mesh* mesh) {
  const f32* w = node->world.m;
  const f32 dx = eyePosition.x - w[12], dy = eyePosition.y - w[13], dz = eyePosition.z - w[14];
  const f32 elevation = fastAtan2Deg(dy, std::sqrt(dx * dx + dz * dz));
  const f32 heading = fastAtan2Deg(dx, dz);

  GLfloat rotation[16];
  for (int i = 0; i < 16; i++) rotation[i] = w[i];
  // Normals are directions, so the node's position must not shift them.
  rotation[12] = rotation[13] = rotation[14] = 0;

  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glScalef(0.5f, 0.5f, 0);
  glTranslatef(1, 1, 0);
  glRotatef(180, 0, 0, 1);
  glRotatef(elevation, 1, 0, 0);
  glRotatef(-heading, 0, 1, 0);
  glMultMatrixf(rotation);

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

namespace {

void setMaterialColour(const f32* colour) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
}

bool sameColour(const f32* a, const f32* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

}  // namespace

void Renderer::drawOpaque(const OpaqueDraw& draw) {
  if (opaqueQueueOpen) {
    // The copy holds the mesh by pointer, so the mesh has to stay alive until drainOpaque.
    opaqueQueue.push_back(draw);
    return;
  }
  if (draw.coloured) setMaterialColour(draw.colour);
  // The scale in the modelview also changes the length of the normals, which would alter the
  // lighting unless GL renormalises them.
  if (draw.scaled) glEnable(GL_NORMALIZE);
  glPushMatrix();
  glMultMatrixf(draw.world.m);
  bindTexture((TextureId)draw.texture, draw.repeat != 0);
  if (draw.scaled) glScalef(draw.scale[0], draw.scale[1], draw.scale[2]);
  meshDraw(draw.mesh);
  glPopMatrix();
  if (draw.scaled) glDisable(GL_NORMALIZE);
  if (draw.coloured) resetMaterial();
}

// Same GL calls per draw as the immediate path; the material and
// GL_NORMALIZE change only between draws that differ.
void Renderer::drainOpaque() {
  const size_t count = opaqueQueue.size();
  if (count == 0) return;
  opaqueOrder.clear();
  for (size_t i = 0; i < count; i++) {
    const OpaqueDraw& d = opaqueQueue[i];
    if (d.overlay) continue;
    // Texture and wrap fill the upper half and the queue index the lower. Texture 5 with repeat
    // gives 11, so queue entry 7 becomes 11 * 2^32 + 7, and entries needing the same bind end up
    // adjacent.
    const u64 key = ((u64)d.texture << 1) | (d.repeat ? 1u : 0u);
    opaqueOrder.push_back((key << 32) | (u64)i);  // the index keeps equal keys in tree order
  }
  std::sort(opaqueOrder.begin(), opaqueOrder.end());
  // Marks where the overlays begin in opaqueOrder. This local hides the member of the same name,
  // which counts the translucent heap.
  const size_t sortedCount = opaqueOrder.size();
  for (size_t i = 0; i < count; i++)
    if (opaqueQueue[i].overlay) opaqueOrder.push_back((u64)i);

  glColor4f(1, 1, 1, 1);
  const f32* material = nullptr;  // null: the default material
  bool normalizing = false;
  i32 sinceFlush = 0;
  for (size_t k = 0; k < opaqueOrder.size(); k++) {
    // Reached once, at the first overlay, and not at all without overlays; the check after the
    // loop mirrors this. The negative offset pulls overlays toward the eye.
    if (k == sortedCount) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1, -2);
    }
    const OpaqueDraw& d = opaqueQueue[(size_t)(opaqueOrder[k] & 0xffffffffu)];
    // These pointers aim into opaqueQueue, which must not grow during the loop. Comparing values
    // as well lets neighbours with equal colours share one material change.
    const f32* want = d.coloured ? d.colour : nullptr;
    if (want != material && !(want && material && sameColour(want, material))) {
      if (want)
        setMaterialColour(want);
      else
        resetMaterial();
      material = want;
    }
    if ((d.scaled != 0) != normalizing) {
      normalizing = d.scaled != 0;
      if (normalizing)
        glEnable(GL_NORMALIZE);
      else
        glDisable(GL_NORMALIZE);
    }
    glPushMatrix();
    glMultMatrixf(d.world.m);
    bindTexture((TextureId)d.texture, d.repeat != 0);
    if (d.scaled) glScalef(d.scale[0], d.scale[1], d.scale[2]);
    meshDraw(d.mesh);
    glPopMatrix();
    if (opaqueFlushInterval > 0 && ++sinceFlush == opaqueFlushInterval) {
      glFlush();
      sinceFlush = 0;
    }
  }
  if (sortedCount < opaqueOrder.size()) glDisable(GL_POLYGON_OFFSET_FILL);
  if (normalizing) glDisable(GL_NORMALIZE);
  if (material) resetMaterial();
  opaqueQueue.clear();
}

void Renderer::renderShadowMap(ShadowBaker* baker) {
  // Bakes at most every second tick: after one at tick 10, tick 11 gives 1 and is skipped, and
  // tick 12 bakes again.
  if (GameGlobals::tick - RendererState::shadowBakeTick < 2 || !shadowReady) return;
  RendererState::shadowBakeTick = GameGlobals::tick;

  GLint saved = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &saved);
  bindFramebuffer(shadowFramebuffer);
  glViewport(0, 0, kShadowTargetSize, kShadowTargetSize);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Alpha 0 marks empty texels; the caster drawn in black at alpha 1 is what later darkens the
  // receivers.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // The silhouette has one colour, so the order of its surfaces does not matter and the depth
  // buffer needs no clear.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDepthMask(GL_FALSE);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Covers 14 units in 256 texels, about 18 per unit, around the origin. No camera position enters
  // the matrix, so the caster has to draw itself centred there.
  glOrtho(-7, 7, -7, 7, -7, 7);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);
  glRotatef(20, -0.707f, 0, 0.707f);
  glDisable(GL_LIGHTING);
  glColor4f(0, 0, 0, 1);

  baker->bakeShadow();

  glDepthMask(GL_TRUE);
  bindFramebuffer((GLuint)saved);
  // renderFrame sets no viewport, so the full screen must be restored here. Depth test and
  // lighting stay off until renderFrame and setupEye enable them.
  glViewport(0, 0, GameGlobals::screenWidth, GameGlobals::screenHeight);
}

// Only the flare's 2-D position follows the current focal length, so it stays
// on its source under a narrower view; brightness, size, the near cut-off and
// the element count use the depth in units of 1.5, so a flare looks the same
// at every focal length. The visible ellipse comes from the half extents
// (the projection is turned: eye x spans the half height, eye y the half width).
void Renderer::addLensFlare(Vec3 position, f32 intensity, f32 size) {
  if (RendererState::lensFlareCount >= kMaxLensFlares) return;
  const f32* m = RendererState::eyeModelview;
  const f32 px = m[0] * position.x + m[4] * position.y + m[8] * position.z + m[12];
  const f32 py = m[1] * position.x + m[5] * position.y + m[9] * position.z + m[13];
  const f32 pz = m[2] * position.x + m[6] * position.y + m[10] * position.z + m[14];
  const f32 w = pz / -1.5f;
  // The eye looks down negative z, so this rejects sources behind it or nearer than 1.5 units, and
  // a NaN depth too.
  if (!(w >= 1)) return;
  // For an eye-space point (0.3, 0, -3), focal 1.5 gives x = 0.15 and focal 3 gives x = 0.3, while
  // w is 2 in both cases.
  const f32 projected = -pz / focalLength;
  const f32 x = px / projected, y = py / projected;
  const f32 hx = GameGlobals::orthoHalfHeight, hy = GameGlobals::orthoHalfWidth;
  const f32 r2 = x * x / (hx * hx) + y * y / (hy * hy);
  if (r2 > 1) return;
  // Brightness falls linearly to zero at the ellipse's edge and with depth: intensity 1 at w = 2
  // gives 0.5 in the centre and 0.25 halfway out.
  const f32 alpha = (1 - std::sqrt(r2)) * intensity / w;
  if (alpha < 0.005) return;  // widened: an alpha of exactly 0.005f is too faint
  LensFlare& flare = RendererState::lensFlares[RendererState::lensFlareCount++];
  flare.x = x;
  flare.y = y;
  flare.w = w;
  flare.alpha = alpha < 1 ? alpha : 1;
  flare.size = size;
}

void Renderer::drawLensFlares() {
  if (RendererState::lensFlareCount == 0) return;
  const int count = RendererState::lensFlareCount;
  RendererState::lensFlareCount = 0;

  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  loadScreenProjection(true);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, kSpriteQuadVertices);
  glTexCoordPointer(2, GL_FLOAT, 0, kSpriteQuadTexCoords);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // Additive blending makes the order of the elements irrelevant and black texels invisible. It
  // stays set afterwards, so later blended drawing must choose its own function.
  glBlendFunc(GL_ONE, GL_ONE);

  for (int f = 0; f < count; f++) {
    const LensFlare& flare = RendererState::lensFlares[f];
    for (int i = 0; i < kLensFlareElementCount; i++) {
      const f32 dim = lensFlareElementDim(flare.alpha, i);
      // k drops by one per element, so the rest would be zero as well.
      if (dim <= 0) break;
      const LensFlareElement& e = lensFlareElements[i];
      bindTextureClamped((TextureId)e.texture);
      const f32 b = e.brightness * flare.alpha * dim;
      if (e.tint == 0)
        glColor4f(0.5f * b, 0.75f * b, b, 1);
      else if (e.tint == 1)
        glColor4f(b, b, b, 1);
      else
        glColor4f(b, 0.75f * b, 0.5f * b, 1);
      glLoadIdentity();
      // The screen centre is the origin, so scaling the position by the offset slides the element
      // along the line through the flare and the centre.
      glTranslatef(flare.x * e.offset, flare.y * e.offset, 0);
      const f32 s = e.size > 0 ? e.size : flare.size / flare.w;
      glScalef(s, s, 1);
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

void Renderer::drawFade(const f32 rgb[3], f32 alpha) {
  // Written this way round so that NaN returns as well as zero and negative values.
  if (!(alpha > 0)) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(2, GL_SHORT, 0, kFadeQuad);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  // With the usual threshold of 0.33, an enabled alpha test would discard a faint fade. The value
  // put back below must match the one in renderPasses.
  glAlphaFunc(GL_GREATER, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glColor4f(rgb[0], rgb[1], rgb[2], alpha);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

  glColor4f(1, 1, 1, 1);
  glAlphaFunc(GL_GREATER, 0.33f);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}
