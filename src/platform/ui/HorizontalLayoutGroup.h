#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform
{

// A row, left to right; children span its height unless told otherwise.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) { childControlHeight = true; }
};

} // namespace platform
