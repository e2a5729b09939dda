/*
 * Builds the messages that Node::receive delivers: the constructors fix type, sender and whether
 * children get the message. Blast and hostile messages also derive their area from centre and
 * radius, which limits delivery to nodes it touches.
 */
#include "engine/message.h"

Message::Message(u8 type_, Node* sender_, u8 propagate_) : sender(sender_), type(type_), propagate(propagate_) {
  for (int i = 0; i < 3; i++) {
    area.min[i] = 0.0f;
    area.max[i] = 0.0f;
  }
  area.valid = 0;
}

MessageImpact::MessageImpact(Node* sender_) : Message(MessageType::Impact, sender_, 0) {}

void messageAreaAround(Box* area, const Vec3* c, f32 radius) {
  area->min[0] = c->x - radius;
  area->min[1] = c->y - radius;
  area->min[2] = c->z - radius;
  area->max[0] = c->x + radius;
  area->max[1] = c->y + radius;
  area->max[2] = c->z + radius;
  area->valid = 1;
}

MessageBlast::MessageBlast(const Vec3* centre_, f32 radius_, f32 force_, f32 damage_)
    : Message(MessageType::Blast, nullptr, 1), centre(*centre_), radius(radius_), force(force_), damage(damage_) {
  messageAreaAround(&area, centre_, radius_);
}

MessageHostile::MessageHostile(const Vec3* centre_, f32 radius_, u8 activate_, u8 persistent_, u8 makeTarget_)
    : Message(MessageType::Hostile, nullptr, 1), centre(*centre_), radius(radius_), activate(activate_),
      persistent(persistent_), makeTarget(makeTarget_) {
  messageAreaAround(&area, centre_, radius_);
}

// The area is still invalid after construction, so the sender has to fill it in before delivery,
// or Node::receive filters out no node.
MessageGas::MessageGas(Node* sender_) : Message(MessageType::Gas, sender_, 1) {}

MessageOil::MessageOil(Node* sender_) : Message(MessageType::Oil, sender_, 1) {}
