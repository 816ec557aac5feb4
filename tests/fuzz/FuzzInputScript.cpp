// libFuzzer target: the input-script parser. Any text parses or is refused with a message
// naming its line; parsed steps come sorted by frame with their values in range.
#include "engine/KInputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<KInputScript::Step> steps;
    std::string error;
    if (!KInputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), steps, error))
    {
        if (error.rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i].frame < steps[i - 1].frame)
            std::abort();
    for (const KInputScript::Step& step : steps)
        if ((step.kind == KInputScript::ActionKind::Press ||
             step.kind == KInputScript::ActionKind::Release) &&
            KInputScript::FindKey(KInputScript::GetKeyName(step.key)) != step.key)
            std::abort();
    return 0;
}
