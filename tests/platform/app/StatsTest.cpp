/*
 * Holds FrameTimeHistogram's percentiles against the answer from sorted samples, allowing half a
 * percent, and demands exact results where all samples are equal, from 0 up to 250000 ms.
 */
#include "platform/app/Stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using platform::FrameTimeHistogram;

TEST(FrameTimeHistogram, PercentilesAreWithinHalfAPercentOfTheSortedSamples)
{
    FrameTimeHistogram histogram;
    EXPECT_EQ(histogram.Percentile(0.5), 0.0) << "no samples";

    std::mt19937 random(7);
    std::lognormal_distribution<double> frameMs(std::log(4.0), 0.8);
    std::vector<double> samples;
    for (int i = 0; i < 20000; ++i)
    {
        double ms = frameMs(random);
        samples.push_back(ms);
        histogram.Add(ms);
    }
    std::sort(samples.begin(), samples.end());
    for (double fraction : {0.0, 0.5, 0.9, 0.99, 1.0})
    {
        // Nearest rank among 20000 samples: fraction 0.5 gives 0.5 * 19999 + 0.5 = 10000, and 1.0
        // gives 19999.5, which the cast cuts to the last index, 19999.
        double exact = samples[static_cast<size_t>(fraction * (samples.size() - 1) + 0.5)];
        EXPECT_NEAR(histogram.Percentile(fraction), exact, exact * 0.005) << fraction;
    }
    EXPECT_EQ(histogram.count(), 20000u);
}

TEST(FrameTimeHistogram, EqualSamplesAndTheEndsOfTheRangeAreExact)
{
    for (double ms : {0.0, 0.0004, 16.6667, 250000.0})
    {
        FrameTimeHistogram histogram;
        for (int i = 0; i < 3; ++i)
            histogram.Add(ms);
        EXPECT_EQ(histogram.Percentile(0.5), ms);
        EXPECT_EQ(histogram.Percentile(0.99), ms);
    }
}
