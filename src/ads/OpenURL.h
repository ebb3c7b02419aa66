#pragma once
#include "platform/core/Behaviour.h"

#include <string>

namespace game
{

// A link button's action: opens websiteAddress in the system browser (http and https only).
class OpenURL : public platform::Behaviour
{
public:
    std::string websiteAddress;

    void OpenURLOnClick();
};

} // namespace game
