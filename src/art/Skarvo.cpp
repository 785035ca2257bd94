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
    {'N', Rgb(58, 34, 34)},    {'Y', Rgb(255, 214, 64)},  {'T', Rgb(58, 72, 150)},
    {'t', Rgb(36, 44, 100)},   {'B', Rgb(96, 54, 32)},    {'b', Rgb(62, 34, 22)},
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

// Scarf and coat, rows 22 to 31.
const Grid kBody = {
    "...GGGGGGGGGGGGGgg....",  //
    "...gGGGGGGGGGGGGGGggg.",  //
    "...WRRRRRRRRRRRRR.ggg.",  //
    "...WRRRRRRRRRRRRRR.g..",  //
    "..WWRRRRRRRRRRRRRR....",  //
    "..WNNYYNNNNNNNNNNN....",  //
    "..WRRRRRRRRRRRRRRR....",  //
    "..WRRRRRRRRRRRRRRRR...",  //
    ".WWWWWWWWWWWWWWWWWW...",  //
    ".WwWWWwWWWwWWWwWWWW...",
};

// The near arm, drawn over the coat from its shoulder at row 24, with a
// fur cuff and a green mitten.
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
    "....rWWr...",  //
    "...GGGg....",  //
    "...GGg.....",
};
const Grid kArmBack = {
    "........rRRr....",  //
    "........rRRRr...",  //
    ".........rRRRr..",  //
    "..........rWWWr.",  //
    "...........GGGg.",  //
    "............GGg.",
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

// Legs, rows 32 to 38: T/B the near leg, t/b the far one.
const Grid kLegsStride = {
    ".......TTT..ttt.......",  //
    "......TTT....ttt......",  //
    ".....TTT......ttt.....",  //
    "...BBBB........bbb....",  //
    "..BBBBB........bbbb...",  //
    ".BBBBBB.......bbbbb...",  //
    ".kkkkkk.......kkkkk...",
};
const Grid kLegsStrideOther = {
    ".......ttt..TTT.......",  //
    "......ttt....TTT......",  //
    ".....ttt......TTT.....",  //
    "...bbbb........BBB....",  //
    "..bbbbb........BBBB...",  //
    ".bbbbbb.......BBBBB...",  //
    ".kkkkkk.......kkkkk...",
};
// Passing: one leg carries the body, the other swings through, lifted.
const Grid kLegsPass = {
    "........TTTtt.........",  //
    "........TTTttt........",  //
    "........TTT.ttt.......",  //
    ".......BBBB..bbbb.....",  //
    "......BBBBB..bbbb.....",  //
    "......BBBBB...........",  //
    "......kkkkk...........",
};
const Grid kLegsPassOther = {
    "........tttTT.........",  //
    "........tttTTT........",  //
    "........ttt.TTT.......",  //
    ".......bbbb..BBBB.....",  //
    "......bbbbb..BBBB.....",  //
    "......bbbbb...........",  //
    "......kkkkk...........",
};
const Grid kLegsJump = {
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
    ".....BBBBbbbb.........",  //
    "....BBBBBbbbb.........",  //
    "....BBBBBbbbb.........",  //
    "....kkkkkkkkk.........",
};

void Figure(Painter& p, int bob, const Grid& arm, int armY, const Grid& legs) {
    const int x = 5;
    p.Draw(x, 32, legs, kPal);
    p.Draw(x, 8 - bob, kHead, kPal);
    p.Draw(x, 22 - bob, kBody, kPal);
    p.Draw(x, armY - bob, arm, kPal);
    p.Outline(Teal, kLine);
}

}  // namespace

void PaintSkarvoPose(Painter& p, int frame) {
    switch (frame) {
        case 0:
            Figure(p, 0, kArmBack, 24, kLegsStride);
            break;
        case 1:
            Figure(p, 1, kArmDown, 24, kLegsPass);
            break;
        case 2:
            Figure(p, 0, kArmForward, 24, kLegsStrideOther);
            break;
        case 3:
            Figure(p, 1, kArmDown, 24, kLegsPassOther);
            break;
        case 4:
            Figure(p, 2, kArmReach, 24, kLegsJump);
            break;
        case 5:
            Figure(p, 0, kArmUp, 16, kLegsStand);
            // A happy, closed eye while waving.
            p.Rect(5 + 3, 16, 2, 2, kPal['S']);
            p.Put(5 + 2, 17, kPal['K']);
            p.HLine(5 + 3, 5 + 4, 16, kPal['K']);
            p.Put(5 + 5, 17, kPal['K']);
            break;
        case kDazedPose:
            Figure(p, 0, kArmReach, 24, kLegsJump);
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
