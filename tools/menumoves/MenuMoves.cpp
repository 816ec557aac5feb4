// Translating between input scripts and menu move records.
#include "MenuMoves.h"

#include "engine/KInput.h"
#include "engine/KInputScript.h"

#include <array>
#include <cstdint>

namespace menumoves
{
namespace
{
// The top bit of a record's action word marks a press; the remaining bits hold the index into
// kInputKeys.
constexpr uint32_t kPressedBit = 0x80000000u;
// Records name the inputs up, down, left, right; the engine's key codes are in another order.
constexpr std::array<int32_t, 4> kInputKeys = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};

// Little-endian, lowest byte first: 10 is stored as 0A 00 00 00.
void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

uint32_t Get32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
} // namespace

// Each step becomes an 8-byte record: the frames since the previous step, then the action.
// Pressing Up at frame 10 and releasing it at 14 give (10, 0x80000000) and (4, 0). When a step is
// refused, records keeps the steps before it.
bool ScriptToRecords(const std::string& script, std::vector<uint8_t>& records, std::string& error)
{
    std::vector<KInputScript::Step> steps;
    if (!KInputScript::Parse(script, steps, error))
        return false;
    records.clear();
    uint32_t previous = 0;
    for (const KInputScript::Step& step : steps)
    {
        uint32_t input = 0;
        // A key not in kInputKeys leaves input equal to the array's size, which the check below
        // refuses.
        while (input < kInputKeys.size() && kInputKeys[input] != step.key)
            ++input;
        const bool isKey =
            step.kind == KInputScript::ActionKind::Press || step.kind == KInputScript::ActionKind::Release;
        if (!isKey || input == kInputKeys.size())
        {
            error = "frame " + std::to_string(step.frame) +
                    ": the menu's moves only press and release Up, Down, "
                    "Left and Right";
            return false;
        }
        Put32(records, step.frame - previous);
        Put32(records, input | (step.kind == KInputScript::ActionKind::Press ? kPressedBit : 0));
        previous = step.frame;
    }
    return true;
}

// frame is 64 bits wide, so the sum of the deltas cannot wrap before it is checked against the
// 32-bit range. Any set bit besides the press bit makes the input 4 or more, and the record is
// refused.
bool RecordsToScript(const std::vector<uint8_t>& records, std::string& script, std::string& error)
{
    if (records.size() % 8 != 0)
    {
        error = "the length is not a multiple of 8 bytes";
        return false;
    }
    script.clear();
    uint64_t frame = 0;
    for (size_t at = 0; at < records.size(); at += 8)
    {
        frame += Get32(&records[at]);
        const uint32_t action = Get32(&records[at + 4]);
        const uint32_t input = action & ~kPressedBit;
        if (input >= kInputKeys.size() || frame > UINT32_MAX)
        {
            // The record is named by its index from 0.
            error = "record " + std::to_string(at / 8) + " is not a move of the menu's level";
            return false;
        }
        script += "frame " + std::to_string(frame) + ": " + ((action & kPressedBit) ? "press " : "release ") +
                  KInputScript::GetKeyName(kInputKeys[input]) + "\n";
    }
    return true;
}
} // namespace menumoves
