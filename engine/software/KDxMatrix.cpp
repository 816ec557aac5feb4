// The matrix helpers of the device's vocabulary.
#include "engine/software/KDxTypes.h"

#include <cmath>

// Offsets go in row 3, where a row vector [x y z 1] times this matrix picks them up; every other
// entry is left as the default constructor sets it.
KDxMatrix KDxMatrix::Translation(float x, float y, float z)
{
    KDxMatrix out;
    out.m[3][0] = x;
    out.m[3][1] = y;
    out.m[3][2] = z;
    return out;
}

KDxMatrix KDxMatrix::Scaling(float x, float y, float z)
{
    KDxMatrix out;
    out.m[0][0] = x;
    out.m[1][1] = y;
    out.m[2][2] = z;
    return out;
}

KDxMatrix KDxMatrix::RotationZ(float degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    KDxMatrix out;
    out.m[0][0] = c;
    out.m[0][1] = s;
    out.m[1][0] = -s;
    out.m[1][1] = c;
    return out;
}

// Scales x by 2 / width and y by 2 / height, and maps zNear..zFar onto 0..1: with 1 and 3, z = 1
// gives 0 and z = 3 gives 1.
KDxMatrix KDxMatrix::Orthographic(float width, float height, float zNear, float zFar)
{
    KDxMatrix out;
    out.m[0][0] = 2.0f / width;
    out.m[1][1] = 2.0f / height;
    out.m[2][2] = 1.0f / (zFar - zNear);
    out.m[3][2] = -zNear / (zFar - zNear);
    return out;
}

// Each entry is summed in double and rounded to float once.
KDxMatrix KDxMatrix::operator*(const KDxMatrix& other) const
{
    KDxMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(m[r][k]) * double(other.m[k][c]);
            out.m[r][c] = static_cast<float>(sum);
        }
    return out;
}

// Exact comparison: any rounding left in an entry counts as not identity.
bool KDxMatrix::IsIdentity() const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}
