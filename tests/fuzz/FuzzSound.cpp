// libFuzzer target for the sound loaders, mixed into the device-less output: FUZZ_SOUND_WAV
// scans a WAV file for its format and data, FUZZ_SOUND_OGG decodes an Ogg Vorbis sample whole,
// and FUZZ_SOUND_STREAM opens a music stream and plays it a moment, so the refill thread decodes.
#include "FuzzSupport.h"
#include "engine/KSound.h"
#include "engine/platform/PlatformAudio.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetAudioOutput(platform::AudioOutput::Pull, 44100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int16_t> mix(4096 * 2);
#if FUZZ_SOUND_WAV || FUZZ_SOUND_OGG
#if FUZZ_SOUND_WAV
    const std::string path = fuzz::WriteScratchFile("input.wav", data, size);
#else
    const std::string path = fuzz::WriteScratchFile("input.ogg", data, size);
#endif
    KSound sound;
    if (sound.LoadSample(path.c_str(), 100, 0, 2))
    {
        sound.Play();
        platform::PullAudio(mix.data(), 4096);
    }
#else
    // Anything else is refused with a message box at once; only Ogg pages reach the decoder.
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0)
        return 0;
    const std::string path = fuzz::WriteScratchFile("input.ogg", data, size);
    KSound music;
    if (music.LoadStream(path.c_str()))
    {
        music.PlayStream(1);
        // Past both halves of the ring: the refill thread decodes as the mixer moves on.
        for (int pull = 0; pull < 6; ++pull)
            platform::PullAudio(mix.data(), 4096);
        music.Stop();
    }
#endif
    return 0;
}
