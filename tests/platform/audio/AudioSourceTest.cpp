/*
 * Plays a clip through a component on a game object and steps frames by hand, checking that
 * playback ends with the clip, or when its object is deactivated or destroyed.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace
{
class AudioSourceComponent : public EngineFixture
{
};
} // namespace

TEST_F(AudioSourceComponent, PlaysFinishesAndStopsWithItsObject)
{
    auto clip = std::make_shared<AudioClip>("beep", std::vector<float>(AudioClip::k_SampleRate / 2, 0.5f));
    GameObject* object = GameObject::Create("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(10); // a third of a second
    EXPECT_TRUE(source->isPlaying());
    Frames(10);
    EXPECT_FALSE(source->isPlaying()) << "headless frames move the mixer on";

    source->loop = true;
    source->PlayDelayed(0.1f);
    // Thirty frames are about a second, longer than the delay and the half-second clip together,
    // so only looping explains a source that still plays.
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    DestroyImmediate(object);
    EXPECT_EQ(AudioEngine::GetVoiceCount(), 0);
}
