// The recording picture and the picture factory the game tests install.
#include "RecordingGraphic.h"

#include "engine/KFile.h"
#include "engine/KRenderers.h"

#include <algorithm>
#include <cstring>

// The registry is a function-local static, made on first call, so it exists before the first
// picture registers.
std::vector<RecordingGraphic*>& LivePictures()
{
    static std::vector<RecordingGraphic*> pictures;
    return pictures;
}

// The search is linear, oldest first, so when two live pictures loaded the same file the older one
// is returned.
RecordingGraphic* FindPicture(const std::string& name)
{
    for (RecordingGraphic* picture : LivePictures())
        if (picture->m_fileName == "data\\" + name)
            return picture;
    return nullptr;
}

// This is an 18-byte header with image type 2 and 32 bits per pixel. Width and height are stored
// low byte first, so 300 becomes bytes 44 and 1.
std::string TgaHeader(int width, int height)
{
    std::string header(18, '\0');
    header[2] = 2; // uncompressed true colour
    header[12] = char(width & 0xff);
    header[13] = char(width >> 8);
    header[14] = char(height & 0xff);
    header[15] = char(height >> 8);
    header[16] = 32;
    return header;
}

std::unique_ptr<KGraphic> MakeRecordingGraphic()
{
    return std::make_unique<RecordingGraphic>();
}

RecordingGraphic::RecordingGraphic()
{
    // Registering here and removing in the destructor keeps LivePictures limited to pictures still
    // alive.
    LivePictures().push_back(this);
}

RecordingGraphic::~RecordingGraphic()
{
    auto& pictures = LivePictures();
    pictures.erase(std::remove(pictures.begin(), pictures.end(), this), pictures.end());
}

bool RecordingGraphic::LoadPicture(const char* fileName, bool highQuality, bool withAlpha)
{
    KFile file;
    // A failed open leaves the name and size untouched and reports failure.
    if (file.Open(fileName, kFileModeRead) != kFileOk)
        return false;
    m_fileName = fileName;
    m_highQuality = highQuality;
    unsigned char header[18] = {};
    const size_t length = std::strlen(fileName);
    // The size is read only for names ending in lowercase ".tga" whose header reads fully.
    // Otherwise the width and height keep their earlier values (0 if the picture never loaded).
    if (length > 4 && std::strcmp(fileName + length - 4, ".tga") == 0 &&
        file.Read(header, sizeof(header)) == kFileOk)
    {
        m_width = float(header[12] | header[13] << 8);
        m_height = float(header[14] | header[15] << 8);
    }
    return true;
}

void RecordingGraphic::DrawRectangle(float x1, float y1, float x2, float y2, float red, float green,
                                     float blue, float alpha)
{
    m_calls.push_back({"DrawRectangle", {x1, y1, x2, y2, red, green, blue, alpha}});
}

void RecordingGraphic::Blit(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                            bool flipY)
{
    // Flags are stored as 0 or 1, and the order of the arguments is the order the tests index.
    m_calls.push_back({"Blit", {x1, y1, x2, y2, double(dx), double(dy), double(flipX), double(flipY)}});
}

void RecordingGraphic::BlitAlpha(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy, bool flipX,
                                 bool flipY)
{
    m_calls.push_back({"BlitAlpha", {x1, y1, x2, y2, double(dx), double(dy), double(flipX), double(flipY)}});
}

void RecordingGraphic::BlitAlphaRotateScale(float x1, float y1, float x2, float y2, int16_t dx, int16_t dy,
                                            float angle, float zoom, float alpha, bool flipX, bool flipY)
{
    // Index 7 holds the zoom and index 8 the alpha, the positions the particle tests check.
    m_calls.push_back(
        {"BlitAlphaRotateScale",
         {x1, y1, x2, y2, double(dx), double(dy), angle, zoom, alpha, double(flipX), double(flipY)}});
}

void RecordingGraphic::SetColorModulation(float red, float green, float blue, float alpha)
{
    m_calls.push_back({"SetColorModulation", {red, green, blue, alpha}});
}

// Matching calls are copied in recorded order; the result is empty when none match.
std::vector<GraphicCall> RecordingGraphic::CallsOf(const std::string& operation) const
{
    std::vector<GraphicCall> calls;
    for (const GraphicCall& call : m_calls)
        if (call.operation == operation)
            calls.push_back(call);
    return calls;
}
