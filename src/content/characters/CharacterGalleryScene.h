#pragma once

namespace game
{

// "character-gallery" shows every character side by side; "character-gallery-<key>" shows one in
// each pose (idle, run, jump, slide, hit, death), for looking the models over.
void RegisterCharacterGalleryScenes();

} // namespace game
