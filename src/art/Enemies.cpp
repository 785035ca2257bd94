// The four enemies, facing left: a marching gingerbread man (Walker), a
// purple bat (Flyer), a snowman whose head turns round (Sentry) and a
// walking firework rocket (Firework). Frames 0-3 are each one's cycle, 4 an
// angry pose, 5 knocked out; 6 and 7 stay blank. Their remains (Fall) are the
// knocked-out poses upside down.
#include <cstdlib>

#include "art/Painters.h"

namespace art {
namespace {

const TColor kWhite = Rgb(255, 255, 255);

// Two crossed eyes of a knocked-out face.
void CrossEye(Painter& p, int x, int y, TColor c) {
    p.Put(x - 1, y - 1, c);
    p.Put(x + 1, y - 1, c);
    p.Put(x, y, c);
    p.Put(x - 1, y + 1, c);
    p.Put(x + 1, y + 1, c);
}

// ---- Walker: a gingerbread man with white icing -------------------------

const TColor kCookie = Rgb(200, 118, 52), kCookieLight = Rgb(236, 166, 96);
const TColor kCookieDark = Rgb(146, 80, 34), kCookieLine = Rgb(66, 30, 14);

void Icing(Painter& p, int x, int y, bool across) {
    for (int k = -2; k <= 2; ++k) {
        const int wobble = (k + 2) % 2;
        if (across)
            p.Put(x + k, y + wobble, kWhite);
        else
            p.Put(x + wobble, y + k, kWhite);
    }
}

}  // namespace

void PaintWalkerPose(Painter& p, int frame) {
    if (frame < 0 || (frame > 5 && frame != kDazedPose)) return;
    const bool dazed = frame == 5 || frame == kDazedPose;
    const int bob = (frame == 1 || frame == 3) ? 1 : 0;
    // Feet and hands for each frame: a stiff little waddle.
    struct Limbs {
        int FootL, FootLY, FootR, FootRY, HandLY, HandRY;
    };
    const Limbs table[] = {
        {9, 35, 20, 36, 28, 21},   // left foot steps out, arms swing
        {12, 36, 20, 36, 25, 25},  // both feet down, body up
        {12, 36, 23, 35, 21, 28},  // right foot steps out
        {12, 36, 20, 36, 25, 25},  //
        {11, 36, 21, 36, 17, 17},  // angry: arms up
        {10, 36, 22, 36, 27, 27},  // knocked out: arms limp
    };
    const Limbs& l = table[frame == kDazedPose ? 5 : frame];
    const int hx = 16, hy = 14 - bob;
    // Legs and arms first, then body and head over them.
    p.Thick(13, 30 - bob, l.FootL, l.FootLY, 2, kCookie);
    p.Thick(19, 30 - bob, l.FootR, l.FootRY, 2, kCookie);
    p.Thick(11, 22 - bob, 5, l.HandLY - bob, 2, kCookie);
    p.Thick(21, 22 - bob, 27, l.HandRY - bob, 2, kCookie);
    p.Ellipse(16, 25 - bob, 6, 6, kCookie);
    p.Ellipse(hx, hy, 6, 6, kCookie);
    // Baked edges: lighter on top, darker below.
    p.Ellipse(hx - 2, hy - 3, 2, 1, kCookieLight);
    p.HLine(12, 19, 31 - bob, kCookieDark);
    p.Outline(Teal, kCookieLine);
    Icing(p, 6, l.HandLY - bob, false);
    Icing(p, 26, l.HandRY - bob, false);
    Icing(p, l.FootL, l.FootLY - 1, true);
    Icing(p, l.FootR, l.FootRY - 1, true);
    // Face, looking left.
    const TColor eye = Rgb(60, 24, 10);
    if (dazed) {
        CrossEye(p, 12, hy - 1, kWhite);
        CrossEye(p, 18, hy - 1, kWhite);
        for (int x = 12; x <= 18; ++x) p.Put(x, hy + 3 + (x % 2), kWhite);
    } else {
        p.Rect(11, hy - 2, 3, 3, kWhite);
        p.Rect(16, hy - 2, 3, 3, kWhite);
        p.Rect(11, hy - 1, 2, 2, eye);
        p.Rect(16, hy - 1, 2, 2, eye);
        // Cross brows.
        p.Line(10, hy - 4, 13, hy - 3, kCookieLine);
        p.Line(16, hy - 3, 19, hy - 4, kCookieLine);
        if (frame == 4) {
            p.Rect(12, hy + 2, 5, 3, kCookieLine);
            p.HLine(12, 16, hy + 2, kWhite);
        } else {
            p.HLine(12, 16, hy + 3, kWhite);
            p.Put(11, hy + 4, kWhite);
            p.Put(17, hy + 4, kWhite);
        }
    }
    // Gumdrop buttons.
    p.Rect(15, 22 - bob, 2, 2, Rgb(235, 40, 70));
    p.Put(15, 22 - bob, Rgb(255, 170, 180));
    p.Rect(15, 26 - bob, 2, 2, Rgb(60, 200, 90));
    p.Put(15, 26 - bob, Rgb(190, 255, 200));
}

// ---- Flyer: a purple bat --------------------------------------------------

namespace {

const TColor kBat = Rgb(156, 78, 220), kBatLight = Rgb(206, 150, 250);
const TColor kWing = Rgb(118, 52, 186), kWingBone = Rgb(84, 30, 140);
const TColor kBatLine = Rgb(40, 10, 62);

// The left wing from the shoulder to its tip; the right one is its mirror.
void Wing(Painter& p, double tipX, double tipY, bool right) {
    auto X = [&](double x) { return right ? 32.0 - x : x; };
    const double sx = 11.5, top = 17.0, bottom = 24.0;
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    p.Polygon({{X(sx), top},
               {X(tipX), tipY},
               {X(lerp(tipX, sx, 0.30)), lerp(tipY, bottom, 0.30) + 3.5},
               {X(lerp(tipX, sx, 0.42)), lerp(tipY, bottom, 0.42) + 0.5},
               {X(lerp(tipX, sx, 0.66)), lerp(tipY, bottom, 0.66) + 3.5},
               {X(lerp(tipX, sx, 0.78)), lerp(tipY, bottom, 0.78) + 0.5},
               {X(sx), bottom}},
              kWing);
    const int s = int(X(sx)), t = int(X(tipX));
    p.Line(s, int(top) + 1, t, int(tipY), kWingBone);
    p.Line(s, int(top) + 2, int(X(lerp(tipX, sx, 0.30))), int(lerp(tipY, bottom, 0.30) + 3),
           kWingBone);
    p.Line(s, int(top) + 3, int(X(lerp(tipX, sx, 0.66))), int(lerp(tipY, bottom, 0.66) + 3),
           kWingBone);
}

}  // namespace

void PaintFlyerPose(Painter& p, int frame) {
    if (frame < 0 || (frame > 5 && frame != kDazedPose)) return;
    const bool dazed = frame == 5 || frame == kDazedPose;
    // Wing tip heights: spread, up, spread, down; angry wings high, limp low.
    const double tipY[] = {15, 7, 16, 27, 8, 29};
    const double tipX[] = {1, 3, 1, 3, 2, 5};
    const int k = frame == kDazedPose ? 5 : frame;
    const int by = frame == 3 ? 21 : 20;  // the body dips as the wings beat down
    Wing(p, tipX[k], tipY[k] + (by - 20), false);
    Wing(p, tipX[k], tipY[k] + (by - 20), true);
    // Ears, body, feet.
    p.Polygon({{10.5, by - 4.0}, {11.5, by - 12.0}, {15.0, by - 5.0}}, kBat);
    p.Polygon({{17.0, by - 5.0}, {20.5, by - 12.0}, {21.5, by - 4.0}}, kBat);
    p.Ellipse(16, by, 6, 6, kBat);
    p.Ellipse(15, by + 2, 3, 3, kBatLight);
    p.Put(12, by - 9, kBatLight);
    p.Put(20, by - 9, kBatLight);
    p.Rect(13, by + 7, 2, 1, kBatLine);
    p.Rect(18, by + 7, 2, 1, kBatLine);
    p.Outline(Teal, kBatLine);
    // Face, looking left.
    const TColor eye = Rgb(255, 230, 60);
    if (dazed) {
        CrossEye(p, 13, by - 2, eye);
        CrossEye(p, 18, by - 2, eye);
        p.HLine(13, 18, by + 3, kBatLine);
    } else {
        p.Rect(12, by - 3, 3, 3, eye);
        p.Rect(17, by - 3, 3, 3, eye);
        p.Rect(12, by - 2, 1, 2, Rgb(200, 20, 40));
        p.Rect(17, by - 2, 1, 2, Rgb(200, 20, 40));
        p.Line(11, by - 5, 14, by - 4, kBatLine);
        p.Line(17, by - 4, 20, by - 5, kBatLine);
        if (frame == 4) {
            p.Rect(13, by + 1, 5, 3, kBatLine);
            p.Put(13, by + 1, kWhite);
            p.Put(17, by + 1, kWhite);
        } else {
            p.HLine(13, 18, by + 2, kBatLine);
            p.Put(14, by + 3, kWhite);
            p.Put(17, by + 3, kWhite);
        }
    }
}

// ---- Sentry: a snowman whose head and body turn round ---------------------

namespace {

const TColor kSnow = Rgb(250, 252, 255), kSnowShade = Rgb(196, 210, 238);
const TColor kSnowLine = Rgb(44, 54, 96), kCoal = Rgb(32, 30, 40);

void Snowball(Painter& p, int cx, int cy, int rx, int ry) {
    p.Ellipse(cx, cy, rx, ry, kSnowShade);
    p.Ellipse(cx - 1, cy - 1, rx - 1, ry - 1, kSnow);
}

}  // namespace

void PaintSentryPose(Painter& p, int frame) {
    if (frame < 0 || (frame > 5 && frame != kDazedPose)) return;
    const bool dazed = frame == 5 || frame == kDazedPose;
    // Facing: -1 left, 0 towards us, 1 right, 2 away; the cycle turns it
    // round once.
    const int turn[] = {-1, 0, 1, 2, -1, 0};
    const int t = turn[frame == kDazedPose ? 5 : frame];
    const TColor stick = Rgb(120, 74, 40);
    // Stick arms, behind the body; they swap heights as it turns.
    const int armUp = frame == 4 ? 7 : (t == 0 || t == 2 ? 1 : 3);
    p.Line(11, 21, 3, 21 - armUp - (t == 1 ? 3 : 0), stick);
    p.Line(21, 21, 29, 21 - armUp - (t == -1 ? 3 : 0), stick);
    p.Line(5, 21 - armUp - (t == 1 ? 3 : 0), 3, 19 - armUp - (t == 1 ? 3 : 0) - 2, stick);
    p.Line(27, 21 - armUp - (t == -1 ? 3 : 0), 29, 19 - armUp - (t == -1 ? 3 : 0) - 2, stick);
    Snowball(p, 16, 31, 8, 7);
    Snowball(p, 16, 21, 6, 5);
    Snowball(p, 16, 13, 5, 4);
    // Top hat, tipped when knocked out.
    const TColor hat = Rgb(36, 34, 54), band = Rgb(210, 30, 56);
    const int tilt = dazed ? 1 : 0;
    p.Rect(10 + tilt, 8, 13, 2, hat);
    p.Rect(12 + tilt, 2 + tilt, 9, 6 - tilt, hat);
    p.Rect(12 + tilt, 6, 9, 2, band);
    p.Put(13 + tilt, 3 + tilt, Rgb(90, 88, 120));
    p.Put(13 + tilt, 4 + tilt, Rgb(90, 88, 120));
    // Scarf round the neck, its end on the side away from the face.
    const TColor scarf = Rgb(50, 120, 235), scarfDark = Rgb(30, 70, 170);
    p.HLine(11, 21, 17, scarf);
    p.HLine(12, 20, 18, scarfDark);
    const int tailX = t == -1 ? 18 : (t == 0 ? 18 : (t == 1 ? 13 : 15));
    p.Rect(tailX, 18, 2, 5, scarf);
    p.HLine(tailX, tailX + 1, 23, scarfDark);
    p.Outline(Teal, kSnowLine);
    if (t == 2) return;  // seen from behind: no face, no buttons
    // Coal eyes, carrot nose and buttons follow the turn.
    const int fx = 16 + t * 3;
    const TColor carrot = Rgb(255, 136, 24);
    if (dazed) {
        CrossEye(p, fx - 2, 12, kCoal);
        CrossEye(p, fx + 2, 12, kCoal);
    } else {
        const TColor eye = frame == 4 ? Rgb(230, 20, 30) : kCoal;
        p.Rect(fx - 3, 11, 2, 2, eye);
        p.Rect(fx + 1, 11, 2, 2, eye);
        p.Line(fx - 4, 9, fx - 2, 10, kCoal);
        p.Line(fx + 3, 9, fx + 1, 10, kCoal);
    }
    if (t == 0) {
        p.Rect(fx - 1, 13, 2, 2, carrot);
    } else {
        const int dir = t;  // the carrot points the way the face looks
        for (int k = 0; k < 6; ++k) p.Put(fx + dir * (k + 1) - (dir < 0 ? 0 : 1), 14, carrot);
        for (int k = 0; k < 3; ++k) p.Put(fx + dir * (k + 1) - (dir < 0 ? 0 : 1), 13, carrot);
    }
    for (int k = 0; k < 3; ++k) p.Rect(fx - 1 + (t != 0 ? t : 0), 20 + k * 3, 2, 2, kCoal);
}

// ---- Firework: a walking rocket with a lit fuse ---------------------------

void PaintFireworkPose(Painter& p, int frame) {
    if (frame < 0 || (frame > 5 && frame != kDazedPose)) return;
    const bool dazed = frame == 5 || frame == kDazedPose;
    const int k = frame == kDazedPose ? 5 : frame;
    const int bob = (k == 1 || k == 3) ? 1 : 0;
    const TColor tube = Rgb(52, 176, 86), tubeLight = Rgb(130, 226, 140);
    const TColor tubeDark = Rgb(28, 112, 58), line = Rgb(18, 44, 30);
    const TColor cone = Rgb(225, 42, 52), coneDark = Rgb(150, 20, 40);
    const TColor band = Rgb(255, 212, 52), feet = Rgb(46, 44, 58);
    // Feet: short steps under the tube.
    const int footL[] = {10, 12, 13, 12, 12, 10}, footR[] = {20, 20, 22, 20, 20, 22};
    const int liftL[] = {1, 0, 0, 0, 0, 0}, liftR[] = {0, 0, 1, 0, 0, 0};
    p.Thick(13, 33 - bob, footL[k], 37 - liftL[k], 1, feet);
    p.Thick(19, 33 - bob, footR[k], 37 - liftR[k], 1, feet);
    p.Rect(footL[k] - 2, 37 - liftL[k], 4, 2, feet);
    p.Rect(footR[k] - 1, 37 - liftR[k], 4, 2, feet);
    // Tube, shaded round, with a star band; a red cone on top.
    const int top = 15 - bob;
    p.Rect(10, top, 13, 19, tube);
    p.VLine(11, top, top + 18, tubeLight);
    p.VLine(12, top, top + 18, tubeLight);
    p.VLine(20, top, top + 18, tubeDark);
    p.VLine(21, top, top + 18, tubeDark);
    p.Rect(10, top + 11, 13, 3, band);
    for (int x = 11; x <= 21; x += 3) p.Put(x, top + 12, cone);
    p.Polygon({{9.0, top + 0.5}, {16.5, top - 8.0}, {24.0, top + 0.5}}, cone);
    p.Polygon({{16.5, top - 8.0}, {24.0, top + 0.5}, {19.0, top + 0.5}}, coneDark);
    p.Outline(Teal, line);
    // The fuse and its fizzing spark.
    const TColor fuse = Rgb(150, 110, 70);
    p.Line(17, top - 8, 19, top - 11, fuse);
    if (!dazed) {
        const TColor sparkA = Rgb(255, 250, 170), sparkB = Rgb(255, 170, 40);
        const int sx = 20, sy = top - 12;
        const bool big = k == 4 || k % 2 == 0;
        p.Put(sx, sy, kWhite);
        for (int d = 1; d <= (big ? 3 : 2); ++d) {
            const TColor c = d == 1 ? sparkA : sparkB;
            if ((k + d) % 2 == 0) {
                p.Put(sx - d, sy, c);
                p.Put(sx + d, sy, c);
                p.Put(sx, sy - d, c);
                p.Put(sx, sy + d, c);
            } else {
                p.Put(sx - d, sy - d, c);
                p.Put(sx + d, sy - d, c);
                p.Put(sx - d, sy + d, c);
                p.Put(sx + d, sy + d, c);
            }
        }
    } else {
        p.Put(20, top - 12, Rgb(90, 90, 100));  // a wisp of smoke
        p.Put(21, top - 14, Rgb(130, 130, 140));
    }
    // Face on the tube, looking left.
    const int ey = top + 4;
    if (dazed) {
        CrossEye(p, 13, ey + 1, kWhite);
        CrossEye(p, 18, ey + 1, kWhite);
    } else {
        p.Rect(11, ey, 4, 3, kWhite);
        p.Rect(16, ey, 4, 3, kWhite);
        p.Rect(11, ey + 1, 2, 2, line);
        p.Rect(16, ey + 1, 2, 2, line);
        p.Line(11, ey - 2, 14, ey - 1, line);
        p.Line(16, ey - 1, 19, ey - 2, line);
        if (k == 4)
            p.Rect(13, ey + 5, 4, 2, line);
        else
            p.HLine(13, 17, ey + 6, line);
    }
}

namespace {

void Poses(dx::TDIB& dib, void (*pose)(Painter&, int)) {
    const Sheet sheet{dib, 32, 40, 1, 1};
    for (int i = 0; i < 6; ++i) {
        Painter p = sheet.Cell(i);
        pose(p, i);
    }
}

}  // namespace

void PaintWalker(dx::TDIB& dib) { Poses(dib, PaintWalkerPose); }
void PaintFlyer(dx::TDIB& dib) { Poses(dib, PaintFlyerPose); }
void PaintSentry(dx::TDIB& dib) { Poses(dib, PaintSentryPose); }
void PaintFirework(dx::TDIB& dib) { Poses(dib, PaintFireworkPose); }

void PaintFall(dx::TDIB& dib) {
    // The knocked-out poses turned upside down: 0 Skarvo's, then the
    // walker's, flyer's, sentry's and firework's.
    void (*const poses[])(Painter&, int) = {PaintSkarvoPose, PaintWalkerPose, PaintFlyerPose,
                                            PaintSentryPose, PaintFireworkPose};
    const Sheet sheet{dib, 32, 40, 1, 1};
    for (int i = 0; i < 5; ++i) {
        dx::TDIB scratch = MakeDib(33, 40, Teal);
        Painter from(scratch);
        poses[i](from, kDazedPose);
        Painter to = sheet.Cell(i);
        to.Copy(from, 0, 0, 32, 40, 0, 0, Teal, false, true);
    }
}

}  // namespace art
