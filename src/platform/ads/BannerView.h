#pragma once
#include "platform/ads/AdUnit.h"

namespace platform
{

// A banner: once loaded it shows as a strip at its screen position until hidden or dropped (the last
// shared handle going away takes it off the screen).
class BannerView : public AdUnit
{
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position)
        : AdUnit(std::move(adUnitId)), m_Size(size), m_Position(position)
    {
    }

    void Show() { m_Hidden = false; }
    void Hide() { m_Hidden = true; }
    bool visible() const { return IsLoaded() && !m_Hidden; }
    AdSize size() const { return m_Size; }
    AdPosition position() const { return m_Position; }

private:
    AdSize m_Size;
    AdPosition m_Position;
    bool m_Hidden = false;
};

} // namespace platform
