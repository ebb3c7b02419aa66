#include "content/RunSounds.h"
#include "platform/audio/Synth.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace game;

namespace
{
class RunSoundsTest : public EngineFixture
{
};
} // namespace

TEST_F(RunSoundsTest, EverySoundIsShortAudibleAndUnclipped)
{
    const RunSounds& sounds = RunSounds::Get();
    for (const AudioClipPtr& clip : {sounds.coin, sounds.premium, sounds.slide, sounds.powerUp})
    {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->GetLength(), 0.05f) << clip->GetName();
        EXPECT_LT(clip->GetLength(), 1.0f) << clip->GetName();
        float peak = Synth::Peak(clip->ReadSamples());
        EXPECT_GT(peak, 0.05f) << clip->GetName();
        EXPECT_LE(peak, 1.0f) << clip->GetName();
    }
}
