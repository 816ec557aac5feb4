// Parametric cycles of the caveman. Phases are fractions of a cycle, so every cycle closes.
#include "HeroPoses.h"

#include "Sprites.h"

#include <algorithm>
#include <cmath>

namespace pg
{

namespace
{
struct Leg
{
    double thigh, shin, foot;
};

// One leg of a gait. ph is the leg's phase (radians): at pi/2 it is furthest forward (the heel
// strikes), at -pi/2 furthest back (the toes push off); it swings forward while cos(ph) > 0.
Leg GaitLeg(double ph, double mean, double swing, double bend, double kneeBase)
{
    Leg l;
    l.thigh = mean + swing * std::sin(ph);
    const double swingPart = std::max(0.0, std::cos(ph));
    const double push = std::max(0.0, -std::sin(ph)) * std::max(0.0, -std::cos(ph));
    l.shin = l.thigh - kneeBase - bend * std::pow(swingPart, 1.2) - 0.35 * push;
    l.foot = -0.25 * std::max(0.0, std::sin(ph)) * (1 - swingPart * 0.5) + 0.55 * push + 0.15 * swingPart;
    return l;
}
} // namespace

HeroPose WalkPose(int frame, int frames)
{
    // Heel strikes near frames 16 and 34, where the footsteps sound.
    const double ph = 2 * kPi * (frame - 16) / frames + kPi / 2;
    HeroPose p;
    p.floorY = 94;
    p.hipX = 39;
    const Leg f = GaitLeg(ph, 0.02, 0.5, 1.15, 0.06);
    const Leg b = GaitLeg(ph + kPi, 0.02, 0.5, 1.15, 0.06);
    p.thighF = f.thigh, p.shinF = f.shin, p.footF = f.foot;
    p.thighB = b.thigh, p.shinB = b.shin, p.footB = b.foot;
    p.armF = -0.55 * std::sin(ph) + 0.05;
    p.foreF = p.armF + 0.45 + 0.3 * std::max(0.0, std::sin(ph + kPi));
    p.armB = 0.55 * std::sin(ph) + 0.05;
    p.foreB = p.armB + 0.45 + 0.3 * std::max(0.0, std::sin(ph));
    p.torso = 0.1 + 0.03 * std::cos(2 * ph);
    p.head = -0.08;
    p.smile = 0.4;
    return p;
}

HeroPose PushPose(int frame, int frames)
{
    const double ph = 2 * kPi * (frame - 15) / frames + kPi / 2;
    HeroPose p;
    p.floorY = 93;
    p.hipX = 38;
    const Leg f = GaitLeg(ph, -0.3, 0.34, 0.9, 0.05);
    const Leg b = GaitLeg(ph + kPi, -0.3, 0.34, 0.9, 0.05);
    p.thighF = f.thigh, p.shinF = f.shin, p.footF = f.foot + 0.15;
    p.thighB = b.thigh, p.shinB = b.shin, p.footB = b.foot + 0.15;
    p.torso = 0.62 + 0.03 * std::sin(2 * ph);
    p.head = -0.55;
    const double shove = 0.06 * std::sin(2 * ph);
    p.armF = 1.3 + shove;
    p.foreF = 1.95 + shove;
    p.armB = 1.15 + shove;
    p.foreB = 1.9 + shove;
    p.fists = false;
    p.smile = -0.5;
    p.pupil = 1;
    return p;
}

HeroPose CrouchPose(int frame, int frames)
{
    const double ph = 2 * kPi * (frame - 15) / frames + kPi / 2;
    HeroPose p;
    p.floorY = 79;
    p.hipX = 38;
    const Leg f = GaitLeg(ph, 0.55, 0.3, 0.6, 1.25);
    const Leg b = GaitLeg(ph + kPi, 0.55, 0.3, 0.6, 1.25);
    p.thighF = f.thigh, p.shinF = f.shin, p.footF = f.foot * 0.5;
    p.thighB = b.thigh, p.shinB = b.shin, p.footB = b.foot * 0.5;
    p.torso = 0.5 + 0.03 * std::cos(2 * ph);
    p.head = -0.45;
    p.armF = 0.7 - 0.3 * std::sin(ph);
    p.foreF = p.armF + 0.6;
    p.armB = 0.7 + 0.3 * std::sin(ph);
    p.foreB = p.armB + 0.6;
    p.smile = -0.2;
    return p;
}

HeroPose ClimbPose(int frame, int frames)
{
    const double ph = 2 * kPi * frame / frames;
    HeroPose p;
    p.backView = true;
    p.floorY = 102;
    p.hipX = 26;
    p.torso = 0;
    // Left hand high while the right foot is high, and the other way round.
    const double rb = 0.5 + 0.5 * std::cos(ph);
    const double rf = 1 - rb;
    p.armB = kPi + 1.05 - 0.7 * rb;
    p.foreB = kPi - 0.15 + 0.2 * rb;
    p.armF = kPi - 1.05 + 0.7 * rf;
    p.foreF = kPi + 0.15 - 0.2 * rf;
    p.fists = true;
    p.thighLengthB = 1 - 0.5 * rf;
    p.thighLengthF = 1 - 0.5 * rb;
    p.thighB = -0.12 - 0.2 * rf;
    p.shinB = 0.05;
    p.thighF = 0.12 + 0.2 * rb;
    p.shinF = -0.05;
    p.head = 0;
    return p;
}

HeroPose IdlePose(int frame, int frames)
{
    const double t = double(frame) / frames;
    HeroPose p;
    p.floorY = 97;
    p.hipX = 17.5;
    const double breath = std::sin(2 * kPi * t);
    p.torso = 0.03 + 0.015 * breath;
    p.head = -0.05 + 0.04 * breath;
    p.thighB = -0.04, p.shinB = -0.04, p.footB = 0;
    p.thighF = 0.06, p.shinF = 0.04;
    // Taps his foot in the first third.
    p.footF = frame < 10 ? -0.28 * std::max(0.0, std::sin(kPi * frame / 2.5)) : 0;
    p.armB = 0.08 + 0.02 * breath, p.foreB = 0.22;
    p.armF = 0.02 - 0.02 * breath, p.foreF = 0.18;
    // Looks back over his shoulder, then up, blinking in between.
    p.pupil = frame >= 14 && frame < 20 ? -1 : (frame >= 22 && frame < 27 ? 2 : 0.3);
    if (frame >= 22 && frame < 27)
        p.head = -0.15;
    p.eye = (frame == 11 || frame == 12 || frame == 28) ? 0 : 1;
    p.smile = 0.2;
    return p;
}

HeroPose JumpPose(int frame)
{
    const double f = frame;
    HeroPose p;
    p.floorY = 99;
    p.hipX = 46;
    // Crouch to take off, stretch upwards, tuck at the top, reach down for the landing.
    p.thighF =
        Keys(f, {{0, 0.95}, {3, 0.9}, {6, 0.05}, {10, 0.2}, {14, 1.45}, {18, 1.35}, {22, 0.55}, {25, 0.45}});
    p.shinF =
        Keys(f, {{0, -0.55}, {3, -0.5}, {6, -0.05}, {10, -0.3}, {14, 0.05}, {18, 0.0}, {22, 0.1}, {25, 0.0}});
    p.thighB =
        Keys(f, {{0, 0.75}, {3, 0.7}, {6, -0.25}, {10, -0.1}, {14, 1.1}, {18, 1.0}, {22, 0.25}, {25, 0.1}});
    p.shinB = Keys(
        f, {{0, -0.7}, {3, -0.65}, {6, -0.45}, {10, -0.7}, {14, -0.4}, {18, -0.3}, {22, -0.15}, {25, -0.2}});
    p.footF = Keys(f, {{0, 0}, {4, 0.2}, {6, 0.6}, {12, 0.3}, {20, 0}, {25, -0.1}});
    p.footB = Keys(f, {{0, 0}, {4, 0.3}, {6, 0.8}, {12, 0.4}, {20, 0.1}, {25, 0}});
    p.torso = Keys(f, {{0, 0.4}, {3, 0.4}, {6, 0.05}, {12, 0.2}, {16, 0.3}, {22, 0.15}, {25, 0.2}});
    p.head = Keys(f, {{0, -0.3}, {6, -0.15}, {16, -0.2}, {25, -0.1}});
    // The near arm reaches forward and up past the face, the far arm straight up behind the head.
    p.armF = Keys(f, {{0, -0.7}, {3, -0.8}, {6, 1.85}, {11, 1.75}, {15, 1.3}, {20, 1.6}, {25, 1.4}});
    p.foreF = Keys(f, {{0, -0.4}, {3, -0.5}, {6, 2.45}, {11, 2.35}, {15, 1.9}, {20, 2.0}, {25, 1.8}});
    p.armB = Keys(f, {{0, -0.5}, {3, -0.6}, {6, 3.45}, {11, 3.35}, {15, 2.2}, {20, 3.6}, {25, 3.3}});
    p.foreB = Keys(f, {{0, -0.2}, {3, -0.3}, {6, 3.25}, {11, 3.2}, {15, 2.5}, {20, 3.9}, {25, 3.6}});
    p.mouth = Keys(f, {{0, 0}, {5, 0.6}, {12, 0.8}, {20, 0.5}, {25, 0.2}});
    // Take-off frames stand on the floor; in the air the body keeps its height in the cell.
    const double air = Keys(f, {{0, 0}, {3, 0}, {6, 1}, {25, 1}});
    p.lift = air * Keys(f, {{0, 0}, {6, 4}, {14, 14}, {25, 2}});
    p.smile = 0.6;
    return p;
}

HeroPose WinPose(int frame)
{
    const double f = frame;
    HeroPose p = WalkPose(16, 36);
    p.floorY = 100;
    p.hipX = 40;
    const double up = Keys(f, {{0, 0}, {8, 0}, {14, 1}, {45, 1}});
    // A fist pumped forward and up past the face, the other arm raised high behind the head.
    p.armF = Keys(f, {{0, p.armF}, {8, 0.5}, {14, 1.8}, {22, 1.6}, {28, 1.85}, {36, 1.65}, {45, 1.75}});
    p.foreF = Keys(f, {{0, p.foreF}, {8, 1.2}, {14, 2.6}, {22, 2.3}, {28, 2.65}, {36, 2.4}, {45, 2.55}});
    p.armB = Keys(f, {{0, p.armB}, {8, 0.2}, {14, 3.5}, {22, 3.3}, {28, 3.55}, {36, 3.35}, {45, 3.45}});
    p.foreB = Keys(f, {{0, p.foreB}, {8, 0.8}, {14, 3.3}, {22, 3.6}, {28, 3.3}, {36, 3.55}, {45, 3.45}});
    p.fists = f > 10;
    // A hop of joy between frames 14 and 30.
    p.lift = Keys(f, {{0, 0}, {14, 0}, {20, 9}, {26, 0}, {45, 0}});
    const double squat = Keys(f, {{0, 0}, {10, 0.5}, {14, 0}, {19, 0}, {26, 0.4}, {32, 0}, {45, 0}});
    p.thighF = Keys(f, {{0, p.thighF}, {10, 0.1}, {45, 0.15}}) + squat * 0.7;
    p.shinF = Keys(f, {{0, p.shinF}, {10, 0.0}, {45, 0.05}}) - squat * 0.7;
    p.thighB = Keys(f, {{0, p.thighB}, {10, -0.1}, {45, -0.12}}) + squat * 0.7;
    p.shinB = Keys(f, {{0, p.shinB}, {10, -0.1}, {45, -0.1}}) - squat * 0.7;
    p.footF = Keys(f, {{0, p.footF}, {10, 0}, {45, 0}});
    p.footB = Keys(f, {{0, p.footB}, {10, 0}, {45, 0}});
    p.torso = 0.08 - 0.12 * up + squat * 0.3;
    p.head = -0.1 - 0.2 * up;
    p.mouth = up * Keys(f, {{0, 0}, {14, 0.9}, {30, 0.7}, {45, 0.8}});
    p.eye = f > 16 && f < 40 ? 0 : 1;
    p.smile = 1;
    return p;
}

} // namespace pg
