#pragma once

namespace game
{

class LicenceDisplayer;

namespace screens
{

// The terms of use over the start screen, shown until accepted ("AcceptButton", "RefuseButton").
LicenceDisplayer* BuildTermsScreen(int sortOrder);

} // namespace screens
} // namespace game
