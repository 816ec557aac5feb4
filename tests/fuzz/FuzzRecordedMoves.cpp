// libFuzzer target: recorded moves (the 8-byte records of menumoves.dat and of the solutions)
// turned into an input script. Records are taken or refused; a script made from them always
// parses, with one step per record.
#include "app/LevelHarness.h"
#include "engine/KInputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string script;
    std::string error;
    if (!RecordedMovesToScript(std::vector<uint8_t>(data, data + size), script, error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::vector<KInputScript::Step> steps;
    if (!KInputScript::Parse(script, steps, error) || steps.size() != size / 8)
        std::abort();
    return 0;
}
