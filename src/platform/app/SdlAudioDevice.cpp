/*
 * Opens an audio output through SDL and feeds it from a source function that SDL's audio thread
 * calls for each buffer. Opening tries the usual driver choice or, without an ALSA playback
 * device, the drivers that avoid ALSA, and then falls back to the dummy driver. The game's thread
 * and the callback share the source, the pause flag and the ending state under m_Lock. Closing
 * moves that state from PLAYING through FADE to SILENT: the callback ramps one buffer down and
 * signals, and the closing thread waits for this before it shuts the device.
 */
#include "platform/app/SdlAudioDevice.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>

namespace platform
{

SdlAudioDevice::~SdlAudioDevice() { Close(); }

// Passing 0 for the allowed changes makes SDL convert to the card's own format, so the callback
// can rely on stereo floats at k_SampleRate. The device starts out paused; Open lets it run.
bool SdlAudioDevice::OpenDevice()
{
    SDL_AudioSpec want{};
    want.freq = k_SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = k_Channels;
    want.samples = k_BufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return m_Device != 0;
}

namespace
{
// Without a sound card the ALSA library prints a page of errors to the terminal while SDL tries it
// (directly, or under sndio).
bool HasAlsaDevice()
{
    // With the error code overload a missing /dev/snd gives an empty loop instead of an exception.
    // A system without that directory therefore answers false even if it has sound, and
    // OpenWithoutAlsa looks for its driver.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0)
            return true;
    return false;
}
} // namespace

// On success the driver stays started through SDL_AudioInit, with m_Subsystem false, which tells
// Close to end it with SDL_AudioQuit.
bool SdlAudioDevice::OpenWithoutAlsa()
{
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    {
        std::string_view name = SDL_GetAudioDriver(i);
        // sndio plays through ALSA here; the dummy comes last, and "disk" writes a file instead of playing.
        if (name == "alsa" || name == "sndio" || name == "dummy" || name == "disk")
            continue;
        if (SDL_AudioInit(name.data()) != 0)
            continue;
        if (OpenDevice())
            return true;
        // A driver that starts but opens no device is shut down before the next one is tried.
        SDL_AudioQuit();
    }
    return false;
}

bool SdlAudioDevice::Open(Source source)
{
    Close();
    SetSource(std::move(source));
    {
        // Reset before the device exists: a previous Close leaves SILENT behind, and the callback
        // would then play nothing.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Ending = Ending::PLAYING;
        m_Paused = false;
    }
    m_Dummy = false;
    bool opened = false;
    if (SDL_getenv("SDL_AUDIODRIVER") || HasAlsaDevice())
    {
        m_Subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = m_Subsystem && OpenDevice();
    }
    else
        opened = OpenWithoutAlsa();
    if (!opened)
    {
        Log::Info(std::string("SdlAudioDevice: no sound device (") + SDL_GetError() + "), playing silently");
        // Named directly, so an SDL_AUDIODRIVER setting cannot send us back to the failed driver.
        SDL_AudioQuit();
        // OpenDevice runs again here, now on the dummy driver, which still pulls from the source.
        if (SDL_AudioInit("dummy") != 0 || !OpenDevice())
        {
            Log::Error(std::string("SdlAudioDevice: even the dummy driver failed: ") + SDL_GetError());
            SDL_AudioQuit();
            if (m_Subsystem)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_Subsystem = false;
            return false;
        }
        m_Dummy = true;
    }
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioDevice::Close()
{
    if (!m_Device)
        return;
    FadeOut();
    {
        std::unique_lock<std::mutex> lock(m_Lock);
#if !defined(__EMSCRIPTEN__) // a browser's callback cannot come while this waits on its thread
        // A stuck device never asks: after four buffers' time, close regardless.
        const auto buffer = std::chrono::milliseconds(1000 * k_BufferFrames / k_SampleRate + 1);
        // With 512 frames a buffer counts as 11 + 1 = 12 ms, so this waits at most 48 ms. The wait
        // releases m_Lock, which the callback needs to do the fade.
        m_FadedOut.wait_for(lock, 4 * buffer, [this] { return m_Ending == Ending::SILENT; });
#endif
        // After a timeout the state may still be FADE; this keeps a late callback from calling the
        // source again.
        m_Ending = Ending::SILENT;
    }
    // m_Lock must be free here, because SDL waits for its audio thread, and a callback waiting for
    // the lock would never finish.
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    if (m_Subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else
        SDL_AudioQuit();
    m_Subsystem = false;
}

void SdlAudioDevice::FadeOut()
{
    // Only PLAYING changes, so when Close calls this after an earlier FadeOut, the fade already
    // begun or finished is kept.
    std::lock_guard<std::mutex> guard(m_Lock);
    // Paused, the card already plays silence.
    if (m_Device && m_Ending == Ending::PLAYING)
        m_Ending = m_Paused ? Ending::SILENT : Ending::FADE;
}

void SdlAudioDevice::SetSource(Source source)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Source = std::move(source);
}

void SdlAudioDevice::SetPaused(bool paused)
{
    if (!m_Device)
        return;
    // Called before m_Lock is taken: SDL guards the device with its own lock while the callback
    // runs, and the callback takes m_Lock inside it. The opposite order could deadlock.
    SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Paused = paused;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    float* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float) * k_Channels);
    // SDL leaves the buffer's content undefined, so it is zeroed first; an empty source or the
    // SILENT state then gives silence.
    std::fill(out, out + frames * k_Channels, 0.0f);
    std::lock_guard<std::mutex> guard(device->m_Lock);
    if (device->m_Ending == Ending::SILENT)
        return;
    // The source runs with m_Lock held, so SetSource returns only when no call to the old source
    // is under way. A source must not call back into methods that take the lock.
    if (device->m_Source)
        device->m_Source(out, frames);
    if (device->m_Ending == Ending::FADE)
    {
        for (int i = 0; i < frames; ++i)
        {
            // For 512 frames the gain goes from 511/512 at the first frame to exactly 0 at the
            // last, so the silence that follows joins without a step.
            const float gain = 1.0f - static_cast<float>(i + 1) / static_cast<float>(frames);
            for (int c = 0; c < k_Channels; ++c)
                out[i * k_Channels + c] *= gain;
        }
        device->m_Ending = Ending::SILENT;
        device->m_FadedOut.notify_all();
    }
}

} // namespace platform
