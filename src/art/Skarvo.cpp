// Skarvo: a small winter wanderer in a red fur-trimmed coat, bobble hat and
// green scarf, facing left. Frames: 0-3 walking, 4 jumping, 5 waving, 6-7
// blank. The figure keeps to columns 5-26 and stands on row 38, matching the
// collision box.
#include "art/Painters.h"

namespace art {
namespace {

const Palette kPal{
    {'R', Rgb(222, 38, 48)},   {'r', Rgb(150, 22, 42)},   {'p', Rgb(255, 110, 105)},
    {'W', Rgb(255, 255, 255)}, {'w', Rgb(196, 208, 232)}, {'S', Rgb(255, 208, 164)},
    {'s', Rgb(228, 152, 118)}, {'c', Rgb(250, 130, 130)}, {'K', Rgb(28, 20, 44)},
    {'H', Rgb(126, 72, 34)},   {'G', Rgb(64, 178, 72)},   {'g', Rgb(30, 112, 52)},
    {'N', Rgb(58, 34, 34)},    {'Y', Rgb(255, 214, 64)},  {'T', Rgb(78, 98, 192)},
    {'t', Rgb(48, 60, 132)},   {'B', Rgb(96, 54, 32)},    {'b', Rgb(62, 34, 22)},
    {'k', Rgb(44, 16, 28)},
};
const TColor kLine = Rgb(44, 16, 28);

// Hat and head, rows 8 to 21.
const Grid kHead = {
    "......RRRRRR..........",  //
    "....RRRRRRRRRRR.......",  //
    "...RRRRRRRRRRRRRR.....",  //
    "..RRRpRRRRRRRRRRRRR...",  //
    "..RRpRRRRRRRRRRrrRRR..",  //
    ".WWWWWWWWWWWWWWW.rRWW.",  //
    ".WwWWWwWWWwWWWWW.WWWWW",  //
    "..SSSSSSSSSSHHHH.WWWWW",  //
    ".SSKKSSSSSSSSHHH..WWW.",  //
    ".SSKKSSSSSSSSSHH......",  //
    "SSSSSSSSSSSSSSSH......",  //
    ".SSSSccSSSSSSSS.......",  //
    "..SsSSSSSSSSSSs.......",  //
    "...sSSSSSSSSSs........",
};

// Scarf and a short coat, rows 22 to 29, so that the legs show well.
const Grid kBody = {
    "...GGGGGGGGGGGGGgg....",  //
    "...gGGGGGGGGGGGGGGggg.",  //
    "...WRRRRRRRRRRRRR.ggg.",  //
    "...WRRRRRRRRRRRRRR.g..",  //
    "..WWRRRRRRRRRRRRRR....",  //
    "..WNNYYNNNNNNNNNNN....",  //
    ".WWWWWWWWWWWWWWWWWW...",  //
    ".WwWWWwWWWwWWWwWWWW...",
};

// The near arm, drawn over the coat from its shoulder at row 24, with a fur
// cuff and a green mitten. In the walk it swings against the near leg, far
// enough that the mitten leaves the coat's outline in front or behind.
const Grid kArmDown = {
    "........rRRr",  //
    "........rRRr",  //
    "........rRRr",  //
    "........rRRr",  //
    "........rWWr",  //
    ".........GGg",  //
    ".........GGg",
};
const Grid kArmForward = {
    ".......rRRr",  //
    "......rRRr.",  //
    ".....rRRr..",  //
    "...rRRr....",  //
    ".rWWr......",  //
    "GGGg.......",  //
    "GGg........",
};
const Grid kArmBack = {
    "........rRRr..........",  //
    ".........rRRRr........",  //
    "...........rRRRRr.....",  //
    ".............rRRRRWr..",  //
    "..................WGGg",  //
    "..................GGg.",
};
// The far arm, seen only where it leaves the coat: its dark mitten in front
// of or behind the body.
const Grid kFarMittenFront = {
    "ggg",  //
    "gg.",
};
const Grid kFarMittenBack = {
    "gg",  //
    "gg",
};
// Stretched out forward, as in a leap; drawn from row 24.
const Grid kArmReach = {
    "..GGWrrrrrrr",  //
    ".GGGWRRRRRRr",  //
    ".GGGWRRRRRRr",  //
    "..GgWrrrrrr.",
};
// Raised up and back beside the head; drawn from row 17.
const Grid kArmUp = {
    "...............GGg",  //
    "...............GGg",  //
    "..............rWWr",  //
    ".............rRRr.",  //
    "............rRRr..",  //
    "...........rRRr...",  //
    "..........rRRr....",  //
    ".........rRRr.....",
};

// Legs, rows 30 to 38: T/B the near leg, t/b the far one. The walk: near leg
// forward, near leg carrying with the far one trailing up behind, far leg
// forward, far leg carrying with the near knee coming through.
const Grid kLegsNearForward = {
    ".......TTTTttt........",  //
    "......TTTT..ttt.......",  //
    ".....TTTT....ttt......",  //
    "....TTTT......ttt.....",  //
    "...TTTT........ttt....",  //
    "..BBBB..........bbb...",  //
    ".BBBBB..........bbbb..",  //
    "BBBBBB...........bbbb.",  //
    "kkkkkk...........kkkk.",
};
const Grid kLegsFarTrailing = {
    "........TTTtt.........",  //
    "........TTTttt........",  //
    "........TTT.ttt.......",  //
    "........TTT..ttt......",  //
    "........TTT..bbbbb....",  //
    "......BBBBB..bbbb.....",  //
    ".....BBBBBB...........",  //
    ".....BBBBBB...........",  //
    ".....kkkkkk...........",
};
const Grid kLegsFarForward = {
    ".......ttttTTT........",  //
    "......tttt..TTT.......",  //
    ".....tttt....TTT......",  //
    "....tttt......TTT.....",  //
    "...tttt........TTT....",  //
    "..bbbb..........BBB...",  //
    ".bbbbb..........BBBB..",  //
    "bbbbbb...........BBBB.",  //
    "kkkkkk...........kkkk.",
};
const Grid kLegsNearKnee = {
    ".......TTTttt.........",  //
    ".....TTTT.ttt.........",  //
    "....TTTT..ttt.........",  //
    "....TTT...ttt.........",  //
    "...BBBB...ttt.........",  //
    "..BBBB..bbbbb.........",  //
    "........bbbbbb........",  //
    "........bbbbbb........",  //
    "........kkkkkk........",
};
const Grid kLegsJump = {
    ".......TTTttt.........",  //
    ".......TTTttt.........",  //
    ".....TTTT...ttt.......",  //
    "...TTTTT.....ttt......",  //
    "..BBBB........ttt.....",  //
    ".BBBBB.........bbbb...",  //
    ".kkkk..........bbbbb..",  //
    "...............kkkkk..",  //
    "......................",
};
const Grid kLegsStand = {
    ".......TTTttt.........",  //
    ".......TTTttt.........",  //
    ".......TTTttt.........",  //
    ".......TTTttt.........",  //
    ".......TTTttt.........",  //
    ".....BBBBbbbb.........",  //
    "....BBBBBbbbb.........",  //
    "....BBBBBbbbb.........",  //
    "....kkkkkkkkk.........",
};

constexpr int kLegsTop = 30;

struct Limb {
    const Grid* Rows;
    int X, Y;  // from the figure's left edge, and the row before the bob
};

// The figure: legs stand on row 38 whatever the bob; the body above them
// rises by `bob`, and the legs' top row is drawn once more to fill the gap.
void Figure(Painter& p, int bob, const Grid& legs, Limb arm, Limb farArm = {nullptr, 0, 0}) {
    const int x = 5;
    if (bob > 0) p.Draw(x, kLegsTop - 1, {*legs.begin()}, kPal);
    p.Draw(x, kLegsTop, legs, kPal);
    if (farArm.Rows) p.Draw(x + farArm.X, farArm.Y - bob, *farArm.Rows, kPal);
    p.Draw(x, 8 - bob, kHead, kPal);
    p.Draw(x, 22 - bob, kBody, kPal);
    p.Draw(x + arm.X, arm.Y - bob, *arm.Rows, kPal);
    p.Outline(Teal, kLine);
}

}  // namespace

void PaintSkarvoPose(Painter& p, int frame) {
    switch (frame) {
        case 0:
            Figure(p, 0, kLegsNearForward, {&kArmBack, 0, 24}, {&kFarMittenFront, 0, 27});
            break;
        case 1:
            Figure(p, 1, kLegsFarTrailing, {&kArmDown, 0, 24});
            break;
        case 2:
            Figure(p, 0, kLegsFarForward, {&kArmForward, 0, 24}, {&kFarMittenBack, 18, 26});
            break;
        case 3:
            Figure(p, 1, kLegsNearKnee, {&kArmDown, 1, 23});
            break;
        case 4:
            Figure(p, 2, kLegsJump, {&kArmReach, 0, 24});
            break;
        case 5:
            Figure(p, 0, kLegsStand, {&kArmUp, 0, 16});
            // A happy, closed eye while waving.
            p.Rect(5 + 3, 16, 2, 2, kPal['S']);
            p.Put(5 + 2, 17, kPal['K']);
            p.HLine(5 + 3, 5 + 4, 16, kPal['K']);
            p.Put(5 + 5, 17, kPal['K']);
            break;
        case kDazedPose:
            Figure(p, 0, kLegsJump, {&kArmReach, 0, 24});
            p.Rect(5 + 3, 16, 2, 2, kPal['S']);
            for (int k = -1; k <= 1; ++k) {
                p.Put(5 + 4 + k, 16 + k, kPal['K']);
                p.Put(5 + 4 + k, 16 - k, kPal['K']);
            }
            break;
        default:
            break;
    }
}

void PaintSkarvo(dx::TDIB& dib) {
    const Sheet sheet{dib, 33, 40, 1, 1};
    for (int i = 0; i < 6; ++i) {
        Painter p = sheet.Cell(i);
        PaintSkarvoPose(p, i);
    }
}

}  // namespace art
