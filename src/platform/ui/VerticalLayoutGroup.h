#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform
{

// A column, top to bottom; children span its width unless told otherwise.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) { childControlWidth = true; }
};

} // namespace platform
