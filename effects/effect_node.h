#pragma once
// The shape every short-lived effect shares: a pooled Node with Actor as a
// virtual base. The constructor links the actor, so the effect first acts in
// the next tick; the creator attaches the node; the effect ends by releasing
// itself (or with its parent). Also the rules the sprites share: the phased
// transform update, the facing, the draw state and the height-sorted queue.
#include "engine/actor.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"
#include "base/math.h"
#include "engine/node.h"

class Message;
struct Mesh;

// Each most-derived effect names Actor(Actor::kLinkAtBirth) in its
// initialiser list (the order rule of engine/actor.h).
class EffectNode : public Node, public virtual Actor {
public:
  // Takes the actor off the list, then the node's own release.
  void release() override;

protected:
  EffectNode();
  ~EffectNode() = default;
};


// The shared translucent hook: queues the node for the sorted pass keyed by
// its height (the placement y), so only effects below the eye are drawn.
void queueByHeight(Node* node);

// Moving effects: the full update (with the bounds hook) only on the tick
// whose low two bits equal the effect's phase, the matrices on the others.
void effectTransform(Node* node, u16 phase);

// A piece thrown from a hit, three vectors drawn in this order: a random
// tumble at position, a fling of push times direction plus a random vector
// as long as direction, a spin of up to spinScale degrees per tick.
void throwPieceStart(Placement* p, Vec3* velocity, Vec3* spin, const Vec3* position, const Vec3* direction, f32 push,
                     f32 spinScale, RandomState* rs);
// One tick of a thrown piece: it moves, slows by drag, falls and turns.
void tumblePiece(Placement* p, Vec3* velocity, const Vec3* spin, f64 drag, f64 fall);

// Placement angles = the renderer's base angles (the followed camera frame).
void faceCamera(Placement* p);

// The unit quad: 2 x 2 in x-z, normal +y.
const Mesh* unitQuad();

// Draw state of a sprite: clamped texture, blend (additive or alpha), the
// colour as with lighting off (beginFlatColour). spriteEnd restores it:
// lighting on, GL_NORMALIZE off, the colour white.
void spriteBegin(TextureId texture, bool additive, f32 r, f32 g, f32 b, f32 a);
void spriteEnd();
// The material spriteBegin found, for spriteEnd to put back.
struct SpriteState {
  static inline FlatColour saved = {};
  // Nothing saved.
  static void resetToStart();
};
// World matrix, a turn of 90 degrees about X, angle about Y, uniform size,
// the unit quad. The matrix is popped again.
void drawFacingQuad(const Node* node, f32 angleDegrees, f32 size);

// The receive filter of nodes that only care about impacts and blasts (the
// helicopter, aircraft, parked cars, mines, grenades, oil cans): those two
// types are delivered as Node::receive does, every other type is dropped.
void receiveImpactsAndBlasts(Node* node, Message* msg);

// The player's node, or null when there is no player.
Node* playerNode();

// Bits 16-23 of one draw, as effects take their start angles.
inline u32 randByte16(RandomState* r) { return (randStepSeed(r) >> 16) & 0xFFu; }
// The phase of the transform rule, from one draw.
inline u16 randPhase(RandomState* r) { return (u16)((randStepSeed(r) >> 16) & 3u); }
