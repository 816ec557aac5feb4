// The null pictures of the solution finder.
#include "NullDevices.h"

namespace
{
// Wide enough for every sprite sheet's cells; nothing is read or drawn.
class NullPicture : public KNullGraphic
{
public:
    float GetWidth() override { return 1024; }
    float GetHeight() override { return 1024; }
};
} // namespace

std::unique_ptr<KGraphic> MakeNullPicture()
{
    return std::make_unique<NullPicture>();
}
