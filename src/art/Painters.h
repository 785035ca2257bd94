// The painters of the single pictures. Each receives its picture already at
// its stored size and filled with its transparent (or background) colour.
#pragma once

#include "art/Paint.h"

namespace art {

void PaintWorld1(dx::TDIB& dib);
void PaintWorld2(dx::TDIB& dib);
void PaintBkg1(dx::TDIB& dib);
void PaintBkg2(dx::TDIB& dib);
void PaintSkarvo(dx::TDIB& dib);
void PaintWalker(dx::TDIB& dib);
void PaintFlyer(dx::TDIB& dib);
void PaintSentry(dx::TDIB& dib);
void PaintFirework(dx::TDIB& dib);
void PaintFall(dx::TDIB& dib);
void PaintWalkerShot(dx::TDIB& dib);
void PaintFlyerShot(dx::TDIB& dib);
void PaintSentryShot(dx::TDIB& dib);
void PaintFireworkShot(dx::TDIB& dib);
void PaintFireworkShot2(dx::TDIB& dib);
void PaintGoal(dx::TDIB& dib);
void PaintTreasure(dx::TDIB& dib);
void PaintIcons(dx::TDIB& dib);
void PaintEmpty(dx::TDIB& dib);
void PaintChooser(dx::TDIB& dib);
void PaintArrow(dx::TDIB& dib);
void PaintLogo(dx::TDIB& dib);

// A pose every actor can take besides its stored ones: knocked out, with
// crossed eyes; the remains show it upside down. The enemies store it as
// their pose 5.
constexpr int kDazedPose = 6;

// The actors' poses, shared by their own pictures, the remains and the map
// markers: pose `frame` of an actor painted into a 32 x 40 cell (Skarvo's
// own cell is 33 wide; its figure keeps to the first 32 columns).
void PaintSkarvoPose(Painter& cell, int frame);
void PaintWalkerPose(Painter& cell, int frame);
void PaintFlyerPose(Painter& cell, int frame);
void PaintSentryPose(Painter& cell, int frame);
void PaintFireworkPose(Painter& cell, int frame);
void PaintGoalPose(Painter& cell, int frame);
void PaintTreasurePose(Painter& cell, int frame);

}  // namespace art
