// Digests of everything that moves: a level's actors, mechanisms, emitters, camera, changed
// cells and displays, or a mini-game's whole state, folded into one 64-bit number a frame. The
// harness's traces carry it, so a replay that plays differently anywhere in the world shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class GLevel;
struct CJungleHuntState;
struct CPteroRaidState;
struct CElevatorPuzzleState;

// Values folded in one by one, floats by their bits, so the smallest change counts. Each step
// is a bijection of the running hash, so changing any one value always changes the digest.
class GDigest
{
public:
    template <typename T> void Add(T value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        uint64_t word = 0;
        if constexpr (std::is_floating_point_v<T>)
            std::memcpy(&word, &value, sizeof(T));
        else
            word = uint64_t(int64_t(value));
        const uint64_t mixed = (m_hash ^ word) * 1099511628211ull;
        m_hash = (mixed << 29) | (mixed >> 35);
    }
    void Add(const char* text)
    {
        for (; *text; ++text)
            Add(*text);
        Add('\0');
    }
    uint64_t Get() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

uint64_t DigestLevelWorld(const GLevel& level);
uint64_t DigestMinigame(const CJungleHuntState& state);
uint64_t DigestMinigame(const CPteroRaidState& state);
uint64_t DigestMinigame(const CElevatorPuzzleState& state);

// A float as a trace prints it: exactly, in hexadecimal ("0x1.8p+1").
std::string ExactFloat(double value);
