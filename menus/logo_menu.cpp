/*
 * Shows the maker's logo and hosts the product logo's animation. LogoMenu sets up the fade and
 * backdrop, and DMLogo does the timing: a beating intro (phase 0), the letters unfolding around
 * the emblem (phase 1) and a hold with a fade-out (phase 2). When the hold runs out, DMLogo calls
 * LogoMenu::onTransitionDone(), which picks the next screen and releases the menu, and then
 * releases itself. QDLogo is separate: it sways a reflective model and feeds line trails that
 * follow it.
 */
#include "menus/logo_menu.h"

#include <GL/gl.h>
#include <cmath>

#include "effects/line3d.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/input.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/fader.h"
#include "menus/menu_background.h"
#include "ui/screens.h"

// DRELL's E and second L have cells of their own: MOSKY's S and K are no
// longer shared with the left group.
const LogoPiece kLogoLeftPieces[5] = {
    {kLetterD, 19.5f, 42.75f}, {kLetterR, 65.25f, 41.25f}, {kLetterE, 113.25f, 39},
    {kLetterL, 159, 21},       {kLetterL, 183, 21},
};
const LogoPiece kLogoRightPieces[5] = {
    {kLetterM, 229, 40.5f},  {kLetterO, 272.5f, 42.75f}, {kLetterS, 318.25f, 46.5f},
    {kLetterK, 367.75f, 42}, {kLetterY, 412.75f, 40.5f},
};

namespace {

void play(u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play(id, volume, pitch);
}

// Targets of the gaps, and the order in which each group opens them.
constexpr f32 kLeftTargets[5] = {15, 5, 16, 16, 5};
constexpr f32 kRightTargets[5] = {5, 16, 16, 5, 15};
constexpr int kLeftOrder[5] = {4, 3, 2, 1, 0};
constexpr int kRightOrder[5] = {0, 1, 2, 3, 4};
// A gap of 5 takes 6 ticks, one of 16 takes 17 and one of 15 takes 16. From closed, either group
// therefore needs 62 ticks, and both finish together.
constexpr f32 kGapStep = 0.96f;

// Half of this, 46.5, is subtracted from a group's level when drawing, so a level of 160 centres
// the letters on the screen.
constexpr f32 kLetterHeight = 93;

// Design pixels (y down, centre (240, 160)) per 2-D unit.
f32 designScale() { return 160 * 1.5f / GameGlobals::orthoHalfWidth; }

// Draws one texture cell, measured in texels of a 256 by 256 sheet, into a rectangle in design
// pixels. k shifts only the top edge sideways, which makes the letter lean. With an orthoHalfWidth
// of 1.5 the scale is 160, so a design x of 400 lands at 1.
void drawPiece(f32 u, f32 v, f32 tw, f32 th, f32 x, f32 y, f32 w, f32 h, f32 k) {
  const f32 f = designScale();
  auto px = [f](f32 dx) { return (dx - 240) / f; };
  auto py = [f](f32 dy) { return (160 - dy) / f; };
  const f32 verts[4][2] = {{px(x), py(y + h)}, {px(x + w), py(y + h)}, {px(x + w + k), py(y)}, {px(x + k), py(y)}};
  const f32 uv[4][2] = {{u / 256, (v + th) / 256},
                        {(u + tw) / 256, (v + th) / 256},
                        {(u + tw) / 256, v / 256},
                        {u / 256, v / 256}};
  // The arrays are locals, which works because glDrawArrays reads them before it returns.
  glVertexPointer(2, GL_FLOAT, 0, verts);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

}  // namespace

const f32 QDLogo::kTrailAnchors[QDLogo::kTrails][3] = {
    {-6.428f, 0, -4.36f}, {9.706f, 0, -0.273f}, {-6.113f, 0, 5.303f}, {-4.739f, 0, -1.039f},
    {-0.676f, 0, -5.677f}, {-4.161f, 0, 3.83f}, {4.534f, 0, 0.779f},  {2.059f, 0, -4.824f},
};

// --- LogoMenu ---

LogoMenu::LogoMenu(App* app) : Actor(Actor::kLinkAtBirth), app(app), logo(nullptr), backdrop(nullptr) {
  // The colour is set first so that the fade-in starts from black.
  gRenderer->fadeColour[0] = gRenderer->fadeColour[1] = gRenderer->fadeColour[2] = 0;
  fadeIn(1.0f);
  logo = poolNew<DMLogo>(this);
  if (logo) logo->attachToScreen();
  backdrop = poolNew<BackgroundBamboo>();
  if (backdrop) backdrop->attachToScreen();
}

// The logo is left out because DMLogo::act() releases itself right after its call to
// onTransitionDone().
void LogoMenu::release() {
  if (backdrop) backdrop->release();
  backdrop = nullptr;
  releaseActorNode(this, this);
}

void LogoMenu::onTransitionDone(i32) {
  i32 next = ScreenId::TitleAfterLogo;
  if (ScreenSwitcher::commercialPending) {
    // Cleared before the switch, so a later logo screen goes straight to the title.
    ScreenSwitcher::commercialPending = 0;
    next = ScreenId::Commercial;
  }
  switchScreen(next, app, 0);
  release();
}

// --- DMLogo ---

DMLogo::DMLogo(MenuItem* owner) : Actor(Actor::kLinkAtBirth), owner(owner) {}

// Jumps to the finished picture. The tap is left unread, so this can run again on following ticks;
// the phase test keeps the beat from repeating and the counter from being set back to 61.
void DMLogo::skipToEnd() {
  // Above 30 the intro has not yet reached its own signal note, so it is sounded now.
  if (phase == 0 && counter > 30) play(SoundId::SignalNote, 1.0f, 1.0f);
  if (phase != 2) {
    play(SoundId::LogoBeat, 1.0f, 1.1f);
    phase = 2;
    counter = 61;
  }
  // A velocity of -100 marks a group at rest, and 160 is its resting level.
  leftVelocity = rightVelocity = -100;
  leftLevel = rightLevel = 160;
  endCount = 30;
  // The emblem reads its height from this buffer, so old entries would keep it bobbing after the
  // jump.
  for (u8& h : history) h = 160;
  for (int i = 0; i < 5; ++i) {
    leftGaps[i] = kLeftTargets[i];
    rightGaps[i] = kRightTargets[i];
  }
  emblemSize = 144;
}

void DMLogo::unfold() {
  // Each group opens only its first unfinished gap per tick.
  auto grow = [](f32* gaps, const f32* targets, const int* order) {
    for (int j = 0; j < 5; ++j) {
      const int g = order[j];
      if (gaps[g] >= targets[g]) continue;
      gaps[g] += kGapStep;
      if (gaps[g] > targets[g]) gaps[g] = targets[g];
      return;
    }
  };
  grow(leftGaps, kLeftTargets, kLeftOrder);
  grow(rightGaps, kRightTargets, kRightOrder);
  if (emblemSize < 175) emblemSize *= 1.01f;
  // These two gaps come last in their groups' orders, so once both reach 15 all the others are
  // open too.
  if (leftGaps[0] < 15 || rightGaps[4] < 15) {
    ++counter;
  } else {
    play(SoundId::LogoBeat, 1.0f, 1.1f);
    counter = 61;
    phase = 2;
  }
}

// Moves a group one tick along its hop. Levels count downward, so a positive velocity lifts: from
// 160 with velocity 3 the level runs 157, 155, 154, 154, 155, 157, 160.
void DMLogo::bounce(u8* level, i8* velocity) const {
  if (*velocity == -100) return;
  *level = (u8)(*level - *velocity);
  // The group with the weaker hop lands while its velocity is still above the shared floor; the
  // clamp stops it from sinking below the rest line.
  if (*level > 160) *level = 160;
  *velocity = (i8)(*velocity - 1);
  // Past the floor the hop is over, and the rest mark holds the group still until the next beat.
  if (*velocity < velocityFloor) *velocity = -100;
}

void DMLogo::act() {
  // The tap is only looked at: the screen's tap stays for whoever reads it.
  if (gInput && gInput->tapRingRead != gInput->tapRingWrite) skipToEnd();

  switch (phase) {
    case 0:
      --counter;
      if (counter == 30) play(SoundId::SignalNote, 0.5f, 1.0f);
      if (counter == 0) {
        play(SoundId::LogoUnfold, 1.0f, 1.0f);
        phase = 1;
        counter = 0;
      }
      break;
    case 1:
      unfold();
      break;
    default:
      --counter;
      if (counter == 58) play(SoundId::LogoAccent, 1.0f, 1.0f);
      // The fade lasts the 28 ticks left before the end, at 30 ticks a second, so the screen is
      // dark when it switches.
      if (counter == endCount + 28) fadeOut(0.93333333f, nullptr, 0);  // 28 ticks
      if (counter <= endCount) {
        // The owner may be released inside this call and this object is released next, so the
        // return must follow at once.
        if (owner) owner->onTransitionDone(0);
        release();
        return;
      }
      break;
  }

  // The beat carries on into the unfolding until both outer gaps, the last to open, have reached
  // 7.
  const bool beating = phase == 0 || (phase == 1 && (leftGaps[0] < 7 || rightGaps[4] < 7));
  if (beating) {
    const i32 base = phase == 0 ? 107 - counter : 107;
    if (beat % 12 == 0) {
      // Hops grow as the intro counts down: counter 72 gives base 35 and c 0, counter 71 gives c
      // 1, and from 35 down c is 2. Beats come every 12 ticks and the groups take turns at the
      // higher hop. The highest, from velocity 4, takes 9 ticks and so ends before the next beat.
      const i32 c = base / 36;
      f32 pitch;
      if (beat % 24 == 0) {
        leftVelocity = (i8)(c + 2);
        rightVelocity = (i8)(c + 1);
        pitch = 1.1f;
      } else {
        leftVelocity = (i8)(c + 1);
        rightVelocity = (i8)(c + 2);
        pitch = 0.9f;
      }
      play(SoundId::LogoBeat, (f32)beat * 0.5f / 160 + 0.1f, pitch);
      // The negative of the stronger starting velocity, so that hop comes down exactly on 160.
      velocityFloor = (i8)(-2 - c);
    }
    ++beat;
  }

  bounce(&leftLevel, &leftVelocity);
  bounce(&rightLevel, &rightVelocity);

  history[historyIndex] = (u8)((leftLevel + rightLevel) / 2);
  historyIndex = (u8)((historyIndex + 1) & 7);
}

void DMLogo::drawTranslucent() { gRenderer->pushSorted(this, 0); }

void DMLogo::drawPieces(f32 o, bool emblemFirst, bool emblemLast) {
  const f32 s = emblemSize;
  // historyIndex points at the oldest of eight entries, so two further on is the level five ticks
  // before the newest. The emblem thus follows the letters with a lag.
  const f32 h = history[(historyIndex + 2) & 7];
  auto emblem = [&] {
    gRenderer->bindTextureClamped(TextureId::MakerEmblem);
    // Centres the emblem on x 227 and raises it as it grows: at size 144 it sits 64 / 6, about
    // 10.7 pixels, above the level.
    drawPiece(1, 1, 254, 254, 227 + o - s / 2, h + o - s / 2 - (s - 80) / 6, s, s, 0);
  };
  if (emblemFirst) emblem();
  gRenderer->bindTextureClamped(TextureId::MakerLetters);
  const f32* L = leftGaps;
  const f32* R = rightGaps;
  // The lean adds up toward the middle. Fully open, the left letters lean by 0, -5, -21, -37 and
  // -42 and the right ones by 42, 37, 21, 5 and 0, which spreads the tops apart around the emblem.
  // L[0] and R[4] do not lean anything; they slide the whole group outward.
  const f32 leftSkew[5] = {0, -L[1], -(L[1] + L[2]), -(L[1] + L[2] + L[3]), -(L[1] + L[2] + L[3] + L[4])};
  const f32 rightSkew[5] = {R[0] + R[1] + R[2] + R[3], R[1] + R[2] + R[3], R[2] + R[3], R[3], 0};
  const f32 yl = leftLevel + o - 46.5f;
  const f32 yr = rightLevel + o - 46.5f;
  for (int i = 0; i < 5; ++i) {
    const LogoPiece& p = kLogoLeftPieces[i];
    drawPiece(p.cell.x, p.cell.y, p.cell.w, p.cell.h, p.x + o - L[0], yl, p.w, kLetterHeight, leftSkew[i]);
  }
  for (int i = 0; i < 5; ++i) {
    const LogoPiece& p = kLogoRightPieces[i];
    drawPiece(p.cell.x, p.cell.y, p.cell.w, p.cell.h, p.x + o + R[4], yr, p.w, kLetterHeight, rightSkew[i]);
  }
  if (emblemLast) emblem();
}

void DMLogo::drawSorted() {
  const f32 wo = GameGlobals::orthoHalfWidth, ho = GameGlobals::orthoHalfHeight;
  glColor4f(1, 1, 1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-wo, wo, -ho, ho, -1, 1);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  // The layers rely on drawing order alone, so depth testing has to be off.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);

  // A shadow pass offset by five design pixels, then the picture. The
  // emblem is hidden in the intro, behind the letters while they unfold
  // (its own two passes first) and in front of them in the hold.
  const f32 offsets[2] = {5, 0};
  if (phase == 1) {
    for (int pass = 0; pass < 2; ++pass) {
      const f32 o = offsets[pass];
      // GL_ZERO drops the texture's own colour and only dims what lies behind by its alpha, which
      // leaves a black silhouette.
      if (pass == 0)
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      const f32 s = emblemSize;
      const f32 h = history[(historyIndex + 2) & 7];
      gRenderer->bindTextureClamped(TextureId::MakerEmblem);
      drawPiece(1, 1, 254, 254, 227 + o - s / 2, h + o - s / 2 - (s - 80) / 6, s, s, 0);
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0)
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawPieces(offsets[pass], false, phase == 2);
  }

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// --- QDLogo ---

QDLogo::QDLogo() : Actor(Actor::kLinkAtBirth) {
  for (int i = 0; i < kTrails; ++i) {
    Line3D* line = poolNew<Line3D>(&trails[i], 3u, logoLineGradient, 0.1f, 0.5f, 0.1f, 1.0f, (u8)1, 3.0f, 0.1f);
    if (!line) continue;
    // The strokes hang from the screen root, not from this logo, so release() has to go through
    // them itself.
    Node::addChild(GameGlobals::screenRoot, line, false, -1, true);
    trails[i] = line;
  }
}

void QDLogo::release() {
  for (Line3D*& line : trails)
    if (line) line->release();  // clears its slot
  releaseActorNode(this, this);
}

// The root makes most of the shrinking happen early: x 0.25 already gives 0.835 of full size, x 1
// gives 0.67. x must not be negative.
f32 QDLogo::modelScale() const {
  return (1 - 0.33f * std::sqrt(current.x)) * GameGlobals::orthoHalfWidth / 1.5f;
}

void QDLogo::act() {
  MenuItem::act();
  drop *= 0.9f;
  time += 1;
  // Calms the sway to a quarter as x reaches 1.
  const f32 k = 1 - 0.75f * current.x;
  placement.y = std::sin(0.047f * time) * 0.5f * k + drop;
  if (GameGlobals::portrait) {
    placement.x = current.x * -2.85f;
    placement.z = current.x * -4.95f;
  } else {
    placement.x = current.x * -3.45f;
    placement.z = current.x * -1.95f;
  }
  placement.pitch = 2 * k * std::sin(0.04f * time);
  placement.yaw = 10 * k * std::cos(0.025f * time);
  // The model's roll is folded into a quarter turn: 80 degrees becomes 125, then 35, then -10.
  // fmod keeps the sign, so the range of -45 to 45 needs a sum that is not negative.
  placement.roll = std::fmod(3 * k * std::cos(0.033f * time) + (180 - current.angle) + 45, 90.0f) - 45;
  updateTransform(true);

  // The strokes follow the model through the same chain as its drawing:
  // world matrix, uniform scale, world matrix again.
  const f32 s = modelScale();
  const Vec3 up = {0, 0.5f, 0};
  for (int i = 0; i < kTrails; ++i) {
    Line3D* line = trails[i];
    if (!line) continue;
    // Shifting the stroke before adding the new point leaves that point on the model while the
    // earlier ones drift upward.
    line->translate(&up);
    const Vec3 q = {kTrailAnchors[i][0] - 0.4f, kTrailAnchors[i][1] - 0.4f, kTrailAnchors[i][2] + 0.4f};
    Vec3 p1, p2, point;
    transformPoint(&p1, &world, &q);
    vecScaled(&p2, &p1, s);
    transformPoint(&point, &world, &p2);
    line->addPoint(&point);
  }
}

void QDLogo::draw() {
  const f32 s = modelScale();
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(s, s, s);
  // The order matches the point chain in act(); changing only one of them would pull the strokes
  // off the model.
  glMultMatrixf(world.m);
  gRenderer->drawMeshReflective(this, meshById(MeshId::ProductLogo));
  glPopMatrix();
}
