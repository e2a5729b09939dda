#pragma once
// The one 3-D renderer: camera and culling volume, the passes of a frame
// (opaque, projected shadow, translucent, sorted by height), the texture bind
// cache every draw goes through, the helicopter's shadow render target, lens
// flares and the full-screen fade. Fixed-function GL with client arrays.
#include "base/math.h"
#include "base/types.h"
#include "engine/gfx/texture.h"

#include <vector>

class Node;
struct Mesh;

// The caster of the projected shadow (the player's helicopter) draws its
// silhouette into the bound shadow target through this interface.
class ShadowBaker {
public:
  virtual void bakeShadow() = 0;
};

struct SortedEntry {
  Node* node;
  f32 key;
};

// A flare queued for this frame, in the 2-D space turned like the projection.
struct LensFlare {
  f32 x, y;   // eye-space x, y divided by w
  f32 w;      // eye-space depth divided by 1.5, whatever the focal length
  f32 alpha;  // 0.005 .. 1
  f32 size;
};

struct LensFlareElement {
  f32 offset;      // along the line from the screen centre: 1 at the flare, -1 mirrored
  f32 size;        // half size in 2-D units; <= 0: the flare's size / w
  f32 brightness;
  u32 texture;     // TextureId
  u32 tint;        // 0 blue, 1 white, 2 warm
};

// One node's whole opaque draw, copied when queued: the queue may draw it
// after the node's own state has moved on.
struct OpaqueDraw {
  Mat4 world;
  const Mesh* mesh = nullptr;
  f32 colour[4] = {};  // material ambient and diffuse when coloured
  f32 scale[3] = {};   // applied after the world matrix, normals renormalised
  u16 texture = 0;     // TextureId, bound with linear filtering
  u8 repeat = 1;
  u8 coloured = 0;
  u8 scaled = 0;
  // Lies on another surface (road marking, decal, pad): drawn after the
  // texture-sorted draws in tree order, pulled toward the eye, so it stays on
  // top of its base whatever the sorting did to their order.
  u8 overlay = 0;
};

constexpr int kLensFlareElementCount = 14;
constexpr int kMaxLensFlares = 10;
constexpr int kSortedCapacity = 256;
constexpr int kShadowTargetSize = 256;

extern const LensFlareElement lensFlareElements[kLensFlareElementCount];

// What the renderer keeps from one frame to the next outside its object.
struct RendererState {
  static inline u32 shadowBakeTick = 0;  // tick of the last shadow bake
  // Modelview of the eye drawn last (for the flares).
  static inline f32 eyeModelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static inline LensFlare lensFlares[kMaxLensFlares] = {};
  static inline i32 lensFlareCount = 0;  // emptied by every drawLensFlares

  // Every field back to the value above.
  static void resetToStart();
};

// Projection of the 2-D drawing space (x +-orthoHalfWidth, y
// +-orthoHalfHeight), turned by 90 degrees about Z like the 3-D projection
// when asked; leaves the matrix mode on the projection.
void loadScreenProjection(bool turned);

// Dimming of flare element i at the given flare alpha: min(k, 1) with
// k = 14 alpha - i, or 0 when the element is not drawn (k <= 0).
f32 lensFlareElementDim(f32 alpha, int element);

class Renderer {
public:
  u32 shadowTexture = 0;
  u32 shadowFramebuffer = 0;
  u32 shadowDepthBuffer = 0;
  u8 shadowReady = 0;
  f32 focalLength = 0;
  f32 viewRotation[12] = {};   // Mat3 columns, then three zeros
  u8 clearColour = 1;
  f32 eyeOffset = 0;
  f32 projectionScale = 1.0f;
  i32 boundTexture = -1;
  u8 boundRepeat = 0;
  SortedEntry sorted[kSortedCapacity] = {};
  i32 sortedCount = 0;
  f32 eyeSeparation = 0.525f;
  f32 cameraAngles[3] = {};    // pitch, yaw, roll relative to baseAngles
  Vec3 eyePosition = {};
  f32 baseAngles[3] = {};      // pitch, yaw, roll of the followed object
  Frustum frustum = {};
  Cone shadowVolume = {};
  f32 fadeAlpha = 0;
  f32 fadeColour[3] = {};

  Renderer();

  void setFocalLength(f32 focal);
  void setCamera(const f32 angles[3], const Placement* base);
  // The camera rotation (the first nine floats of viewRotation).
  Mat3 viewRotationMatrix() const;
  void setupEye(int eye, f32 tiltDegrees, f32 offset);
  void resetMaterial();
  void renderFrame();
  void renderPasses();

  void pushSorted(Node* node, f32 key);
  void popSorted();

  void bindTexture(TextureId id, bool repeat);
  void bindTextureNearest(TextureId id);
  void bindTextureClamped(TextureId id);

  void drawMeshReflective(const Node* node, const Mesh* mesh);

  // Opaque model draws. While the world's opaque pass walks the tree they are
  // queued and drawn after the walk, stable-sorted by texture and wrap (a
  // texture change costs far more than a draw on software rasterisers), with
  // a glFlush every opaqueFlushInterval draws so rasterisation starts while
  // the rest is still being sent. Anywhere else they draw at once. A draw
  // that relies on GL state left by an earlier node must not come here.
  void drawOpaque(const OpaqueDraw& draw);
  u8 sortOpaque = 1;            // 0: every opaque draw at once, in tree order
  i32 opaqueFlushInterval = 1024;  // 0: no early flushes (bench_gfx_render measures the choice)

  void renderShadowMap(ShadowBaker* baker);
  void addLensFlare(Vec3 position, f32 intensity, f32 size);
  void drawLensFlares();
  void drawFade(const f32 rgb[3], f32 alpha);

private:
  void buildRenderTarget();
  void drainOpaque();

  bool opaqueQueueOpen = false;
  std::vector<OpaqueDraw> opaqueQueue;  // kept between frames: no allocation once warm
  std::vector<u64> opaqueOrder;         // sort key above, queue index below
};

extern Renderer* gRenderer;
