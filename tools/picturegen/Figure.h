// The caveman as a skeleton: a pose of joint angles, solved from the hip, drawn as shaded limbs,
// fur tunic, hair and face. Every hero picture and the loading-screen and life icons use it.
#pragma once

#include "Paint.h"

namespace pg
{

// Angles in radians: 0 points straight down, positive swings towards +x (forward when facing
// right). Limb angles are absolute, not relative to the parent bone.
struct HeroPose
{
    double hipX = 40;
    double floorY = 94;    // the lowest foot rests on this row ...
    double lift = 0;       // ... raised by lift
    bool fixedHip = false; // or the hip is placed at hipY as given
    double hipY = 0;

    double torso = 0.08; // lean of the spine, forward positive
    double head = 0;     // head tilt on top of the torso
    double thighB = 0, shinB = 0, footB = 0;
    double thighF = 0, shinF = 0, footF = 0;
    double armB = 0.1, foreB = 0.3;
    double armF = -0.1, foreF = 0.2;

    double mouth = 0;   // 0 closed, 1 wide open
    double smile = 0.3; // -1 grim to 1 grin
    double eye = 1;     // 1 open, 0 shut, -1 crossed out
    double pupil = 0;   // look direction, -1 back to 1 forward, 2 up
    bool fists = false;
    bool backView = false; // seen from behind (climbing): B limbs on the left, F on the right
    double thighLengthB = 1, thighLengthF = 1; // below 1: the knee comes towards the viewer
    double scale = 1;
    double tint = 1; // below 1 darkens (far side, shadows)
};

// Lengths of the skeleton at scale 1.
struct HeroBones
{
    static constexpr double kThigh = 15, kShin = 15, kFoot = 12, kAnkle = 4;
    static constexpr double kSpine = 23, kNeck = 2, kHead = 11;
    static constexpr double kUpperArm = 13, kForearm = 12;
};

void DrawHero(cairo_t* cr, const HeroPose& pose);

// Just the head, centred at c, for the life icons and the loading-screen characters.
void DrawHeroHead(cairo_t* cr, Pt c, double scale, double mouth, double smile, double eye);

} // namespace pg
