#pragma once
#include "platform/app/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/StaticReset.h"

#include <gtest/gtest.h>

// Every test starts from the state of a fresh process and leaves nothing behind.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::StaticReset::RunAll();
        platform::Log::SetEcho(false);
    }
    void TearDown() override
    {
        platform::StaticReset::RunAll();
        platform::Log::SetEcho(true);
    }
    static void Frames(int count, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < count; ++i)
            platform::RunFrame(dt);
    }
};
