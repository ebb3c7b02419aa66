#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace platform
{

// A list of handlers a widget calls (a click, a new value). Handlers added while it is being invoked
// wait for the next invocation.
template <typename... Args>
class UiEvent
{
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler handler) { m_Handlers.push_back(std::move(handler)); }
    void RemoveAllListeners() { m_Handlers.clear(); }
    int listenerCount() const { return static_cast<int>(m_Handlers.size()); }

    void Invoke(Args... args)
    {
        // A handler may clear the list (or destroy the widget later in the frame): walk a copy.
        std::vector<Handler> handlers = m_Handlers;
        for (Handler& handler : handlers)
            if (handler)
                handler(args...);
    }

private:
    std::vector<Handler> m_Handlers;
};

} // namespace platform
