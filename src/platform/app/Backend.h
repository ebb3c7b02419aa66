#pragma once
#include "platform/app/Options.h"

#include <string>

namespace platform
{

// What the main loop needs from the machine: events, frame times, presenting and pacing.
class Backend
{
public:
    virtual ~Backend() = default;
    // False when the backend can't run here (the reason is logged).
    virtual bool Open(const Options& options) = 0;
    // Feeds this frame's events to the input layer and the application's pause and focus calls.
    virtual void PumpEvents() = 0;
    virtual bool quitRequested() const = 0;
    // The unscaled time the next frame simulates.
    virtual float NextFrameTime() = 0;
    // Puts the drawn frame on screen; counted as the frame's work.
    virtual void Present() {}
    // Waits for the frame-rate target; not counted as work.
    virtual void Pace() {}
    virtual bool WriteScreenshot(const std::string& /*path*/) { return false; }
    // The persistent data folder when none is given on the command line.
    virtual std::string DefaultDataPath() const;
    virtual void Close() {}
};

// No window, no sound card: a fixed frame time so runs are reproducible.
class HeadlessBackend : public Backend
{
public:
    float frameTime = 1.0f / 30.0f;

    bool Open(const Options& options) override;
    void PumpEvents() override {}
    bool quitRequested() const override { return false; }
    float NextFrameTime() override { return frameTime; }
};

} // namespace platform
