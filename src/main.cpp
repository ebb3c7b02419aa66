#include "platform/core/Log.h"

int main()
{
    platform::Log::Info("Fishbone Run");
    return 0;
}
