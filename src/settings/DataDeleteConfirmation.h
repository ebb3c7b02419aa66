#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game
{

class LoadoutState;

// Asks before the saved progress is reset to a new profile; the loadout that asked is refreshed.
class DataDeleteConfirmation : public platform::Behaviour
{
public:
    // owner may be null (asked from the start screen): nothing to refresh then.
    void Open(LoadoutState* owner);
    void Close();
    void Deny();
    void Confirm();

private:
    platform::Ref<LoadoutState> m_LoadoutState;
};

} // namespace game
