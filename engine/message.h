#pragma once
// Messages delivered down the scene tree with Node::receive. They live on the
// sender's stack (or inside a delayed actor); receivers test the concrete
// class at run time (dynamic_cast).
#include "base/math.h"
#include "base/types.h"

class Node;

struct MessageType {
  static constexpr u8 Impact = 0;
  static constexpr u8 ChildAttached = 1;
  static constexpr u8 ChildRemoved = 2;
  static constexpr u8 Blast = 3;
  static constexpr u8 Gas = 4;
  static constexpr u8 Oil = 5;
  static constexpr u8 Hostile = 6;
  static constexpr u8 LandedOn = 7;
};

class Message {
public:
  Box area;          // invalid: reaches everyone on the way down
  Node* sender;      // the sending object, or null (a full pointer on 64-bit)
  u8 type;           // MessageType
  u8 propagate;      // 1: Node::receive passes it on to the children

  Message(u8 type, Node* sender, u8 propagate);
  virtual ~Message() = default;
};

class MessageImpact : public Message {
public:
  Vec3 point{0.0f, 0.0f, 0.0f};     // world
  Vec3 direction{0.0f, 0.0f, 0.0f}; // unit, of the projectile
  Vec3 normal{0.0f, 0.0f, 0.0f};    // of the surface hit
  f32 impulse = 0.0f;
  f32 damage = 0.0f;
  Node* source = nullptr;           // the shooter; only bullets set it

  explicit MessageImpact(Node* sender);
};

class MessageBlast : public Message {
public:
  Vec3 centre;
  f32 radius;
  f32 force;
  f32 damage;

  MessageBlast(const Vec3* centre, f32 radius, f32 force, f32 damage);
};

class MessageHostile : public Message {
public:
  Vec3 centre;
  f32 radius;
  u8 activate;    // cannons and vehicles turn hostile
  u8 persistent;
  u8 makeTarget;  // the receiver becomes a mission target
  u8 policeOnly = 0;

  MessageHostile(const Vec3* centre, f32 radius, u8 activate, u8 persistent, u8 makeTarget);
};

// Gas over the area (a grenade's cloud); receivers take the area's centre.
class MessageGas : public Message {
public:
  explicit MessageGas(Node* sender);
};

// An oil slick under the area: vehicles in it skid.
class MessageOil : public Message {
public:
  explicit MessageOil(Node* sender);
};

// The area centre +- radius on each axis, valid.
void messageAreaAround(Box* area, const Vec3* centre, f32 radius);
