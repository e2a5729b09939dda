#pragma once
// The flight step bombs and rockets share: a shell carried by a launch
// velocity that dies away plus one of its own (the fall, or the thrust),
// smoking as it goes; and what missiles and rockets share in flight.
#include "assets/mesh_data.h"
#include "base/math.h"

class Line3D;
class Node;

// Remembers where the shell was, moves it by both velocities, then lets the
// carried one keep `keep` of itself.
void advanceShell(Placement* at, Vec3* previous, Vec3* carried, const Vec3& own, f32 keep);

// About every other tick a still puff of smoke of the size where the shell
// is now (a draw decides, a second seeds the puff).
void puffShellSmoke(RandomState* seed, const Vec3& now, f32 size);

// The end of a smoking flight: the trail is let go to fade by itself and the
// flight sound's loop stops.
void endSmokingFlight(Line3D** trail, const Node* shell);

// The body, turned to face along its motion, in the props texture.
void drawShellBody(Node* shell, const Vec3* along, MeshId model);

// The exhaust flame: a quad of the given scale trailing behind the body,
// added unlit (lighting is left off).
void drawShellFlame(const Node* shell, f32 sx, f32 sy, f32 sz);
