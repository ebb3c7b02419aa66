#pragma once
#include <string>

namespace platform
{

// Plays one default clip from start to end (obstacle impacts); no states, no parameters.
class ClipPlayer
{
public:
    ClipPlayer() = default;
    ClipPlayer(std::string clipName, float length, bool loop = false);

    const std::string& clipName() const { return m_ClipName; }
    float length() const { return m_Length; }
    bool loop() const { return m_Loop; }

    // Starts the clip again from its beginning, also while it plays.
    void Play();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const { return m_Playing; }
    // 0..1 through the clip; a clip that is not looping stays at 1 once it has finished.
    float normalizedTime() const { return m_NormalizedTime; }
    void Update(float deltaTime);

private:
    std::string m_ClipName;
    float m_Length = 1.0f;
    bool m_Loop = false;
    bool m_Playing = false;
    float m_NormalizedTime = 0.0f;
};

} // namespace platform
