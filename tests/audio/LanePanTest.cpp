/*
 * Checks that a sound source is panned by the runner's lane, both when it starts playing within a
 * frame and while it is silent but meant for one-shots. Both tests put the source one lane to the
 * left, where a pan of -0.5 is expected.
 */
#include "audio/LanePan.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "track/RunFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace game;

class LanePanTest : public RunFixture
{
protected:
    // Only a run with a window pans: nobody hears a headless one.
    void SetUp() override
    {
        // Set before the base builds the run, and put back after the base has torn it down, so the
        // whole run counts as one with a window.
        Application::isHeadless = false;
        RunFixture::SetUp();
    }
    void TearDown() override
    {
        RunFixture::TearDown();
        Application::isHeadless = true;
    }
    // A source standing one lane to the runner's left, a little ahead.
    AudioSource* SourceOnTheLeft(bool forOneShots)
    {
        GameObject* object = GameObject::Create("Sound");
        const Transform& runner = controller->transform();
        object->transform().SetPosition(runner.position() - runner.right() * track->laneOffset + runner.forward() * 5.0f);
        auto* source = object->AddComponent<AudioSource>();
        auto* pan = object->AddComponent<LanePan>();
        pan->laneOffset = track->laneOffset;
        pan->forOneShots = forOneShots;
        return source;
    }
};

TEST_F(LanePanTest, ASoundStartedInAFrameIsPannedBeforeTheFrameIsMixed)
{
    StartRunning();
    AudioSource* source = SourceOnTheLeft(false);
    // Lets the component live through silent frames first, so the single frame after Play has to
    // bring the pan by itself.
    Frames(3);
    source->clip = std::make_shared<AudioClip>("hum", std::vector<float>(AudioClip::k_SampleRate, 0.5f));
    source->SetLoop(true);
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(source->panStereo(), -0.5f);
}

TEST_F(LanePanTest, ASourceForOneShotsKeepsItsPanWhileSilent)
{
    StartRunning();
    AudioSource* source = SourceOnTheLeft(true);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->panStereo(), -0.5f);
}
