#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform
{

// The sound card through SDL: stereo float samples at 44100 Hz pulled from a callback. With no
// device it falls back to SDL's "dummy" driver, so the game runs on silently.
class SdlAudioDevice
{
public:
    static constexpr int k_SampleRate = 44100;
    static constexpr int k_Channels = 2;
    // Frames a callback fills. SDL waits two of them for the sound to drain when the device closes,
    // so this is also what a player waits on quitting; the game's own queue runs 100 ms ahead. A
    // browser calls back on the page's own thread, between frames, and closes at once: there the
    // buffer stays long enough to outlast a slow frame.
#if defined(__EMSCRIPTEN__)
    static constexpr int k_BufferFrames = 1024;
#else
    static constexpr int k_BufferFrames = 512;
#endif

    // Fills frames interleaved stereo frames (2 * frames floats), on the audio thread.
    using Source = std::function<void(float* out, int frames)>;

    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice();

    // Opens and starts the device. False only when even the dummy driver fails.
    bool Open(Source source);
    // Fades the sound out over one buffer and waits for it to be handed to the card, so that
    // stopping mid-note does not click, then closes the device.
    void Close();
    // Starts the fade that Close waits for, so that other work can go on meanwhile.
    void FadeOut();
    // Replaces the source; safe while the device plays.
    void SetSource(Source source);
    void SetPaused(bool paused);
    bool isOpen() const { return m_Device != 0; }
    bool usesDummyDriver() const { return m_Dummy; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    bool OpenDevice();
    // Tries every driver but those that go through ALSA (and the dummy), for machines without a sound card.
    bool OpenWithoutAlsa();

    uint32_t m_Device = 0;
    bool m_Dummy = false;
    bool m_Subsystem = false; // SDL's audio subsystem was started through SDL_InitSubSystem
    std::mutex m_Lock;
    std::condition_variable m_FadedOut;
    Source m_Source;
    enum class Ending
    {
        PLAYING,
        FADE, // the next buffer ramps down to silence
        SILENT,
    };
    Ending m_Ending = Ending::PLAYING; // under m_Lock
    bool m_Paused = false;
};

} // namespace platform
