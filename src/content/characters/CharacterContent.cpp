/*
 * Calls each character's registration and then that of the gallery scenes, which look the
 * characters up by template name.
 */
#include "content/characters/CharacterContent.h"

#include "content/characters/CharacterGalleryScene.h"
#include "content/characters/Clover.h"
#include "content/characters/Raccoon.h"
#include "content/characters/RustyPaws.h"

namespace game
{

void RegisterCharacters()
{
    RegisterRustyPaws();
    RegisterRaccoon();
    RegisterClover();
    RegisterCharacterGalleryScenes();
}

} // namespace game
