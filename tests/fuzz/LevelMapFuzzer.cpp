// libFuzzer target: the level map reader must take any bytes without reading out of bounds,
// ending every input in layers, the end of the map, or "corrupted".
#include "game/GLevelMapFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GMapReader reader(data, size);
    for (;;)
    {
        GMapLayer layer;
        const GMapStatus status = reader.Next(layer);
        if (status != GMapStatus::Layer)
            break;
        if (layer.width < 0 || layer.height < 0 ||
            layer.codes.size() != size_t(layer.width) * size_t(layer.height) ||
            reader.GetLayersRead() > mapfile::kMaxLayers)
            std::abort();
        for (int32_t code : layer.codes)
            if (code < mapfile::kEmptyCell)
                std::abort();
    }
    return 0;
}
