#pragma once

namespace platform
{
class GameObject;
}

namespace game
{

// The music player and its three layers, for every scene that can be the first: build it before
// any other sound source, so sources can be routed into its mixer. A copy in a later scene removes
// itself and the first one plays on.
platform::GameObject* BuildMusicPlayer();

// Routes a sound source's object into the mixer group of that name ("SFX", "Music", "UI").
void RouteTo(platform::GameObject& object, const char* group);

} // namespace game
