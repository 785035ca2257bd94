/*
 * Gives the 22 painters empty bodies, so kStored's function pointers link without the drawing
 * code; linked beside the real painters, the definitions would clash.
 */
#include "art/Painters.h"
namespace art {
#define STUB(n) void n(dx::TDIB&) {}
STUB(PaintWorld1) STUB(PaintWorld2) STUB(PaintBkg1) STUB(PaintBkg2) STUB(PaintSkarvo)
STUB(PaintWalker) STUB(PaintFlyer) STUB(PaintSentry) STUB(PaintFirework) STUB(PaintFall)
STUB(PaintWalkerShot) STUB(PaintFlyerShot) STUB(PaintSentryShot) STUB(PaintFireworkShot)
STUB(PaintFireworkShot2) STUB(PaintGoal) STUB(PaintTreasure) STUB(PaintIcons) STUB(PaintEmpty)
STUB(PaintChooser) STUB(PaintArrow) STUB(PaintLogo)
}
