#pragma once

#include <array>
#include <cstdint>

#include "processor/AlignedBuffer.h"
#include "processor/Lookahead.h"
#include "processor/VectorMaths.h"
#include "processor/VectorPack.h"

// Second-order high-pass on the linked detection level of one band group (four lanes, four bands).
// The feedback coefficients are stored negated: out = c1 y1 + c2 y2 + b0 x + b1 x1 + b2 x2.
template <typename V>
struct BasicDetectionFilter
{
    V b0, b1, b2, c1, c2;
    V y1, y2, x1, x2;

    // Butterworth high-pass by the bilinear transform. Only the coefficients change; the state is
    // never cleared. 0 Hz gives the coefficients 1, -2, 1, 2, -1 (never run: the filter is off).
    void design (float hpfHz, double sampleRate) noexcept
    {
        const auto inverseRate = V (1.0f / static_cast<float> (sampleRate));
        const auto w = ((((V (3.1415927f) * V (2.0f)) * V (hpfHz)) * inverseRate) * V (0.5f));
        const auto sc = sincos4 (w);
        const auto k = sc.sine / sc.cosine;
        const auto root2 = sqrt4 (V (2.0f));
        const auto kk = k * k;
        const auto d = ((root2 * k) + V (1.0f)) + kk;

        b0 = V (1.0f) / d;
        b1 = V (-2.0f) / d;
        b2 = V (1.0f) / d;
        c1 = ((kk - V (1.0f)) * V (-2.0f)) / d;
        c2 = (-((V (1.0f) - root2 * k) + kk)) / d;
    }

    V process (V x) noexcept { return step (x, b0, b1, b2, c1, c2, y1, y2, x1, x2); }

    // The section on any vector type (a single filter or several side by side).
    template <typename W>
    static W step (W x, const W& b0_, const W& b1_, const W& b2_, const W& c1_, const W& c2_,
                   W& y1_, W& y2_, W& x1_, W& x2_) noexcept
    {
        const auto out = ((((c1_ * y1_ + c2_ * y2_) + b0_ * x) + b1_ * x1_) + b2_ * x2_);
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = out;
        return out;
    }
};

// Delays one channel's band vector by the lookahead window. Read positions are per lane and held
// as whole numbers in floats; the storage has one entry more than the longest window, so that the
// longest window still delays (a read of the entry just written would be no delay at all).
template <typename V>
class BasicBandRing
{
public:
    static constexpr int capacity = maxLookaheadSamples + 1;

    BasicBandRing() : storage (static_cast<std::size_t> (capacity)) {}

    // Read positions trail the write position by the window (limited to the longest window).
    void setWindow (int window) noexcept
    {
        window = window < 0 ? 0 : (window > maxLookaheadSamples ? maxLookaheadSamples : window);
        auto d = writeIndex - window;
        if (d < 0)
            d += capacity;
        readPositions = V (static_cast<float> (d));
    }

    void clear() noexcept { storage.clear(); }

    // Writes v, then returns the entry one window older, lane by lane.
    V process (V v) noexcept
    {
        storage[static_cast<std::size_t> (writeIndex)] = v;
        if (++writeIndex >= capacity)
            writeIndex = 0;

        // max before min: a NaN position reads entry 0 instead of leaving the buffer.
        const auto lastEntry = V (static_cast<float> (capacity - 1));
        const auto position = min4 (max4 (readPositions, V (0.0f)), lastEntry);
        const auto result = gatherLanes4 (storage.data(), truncateToInt4 (position));

        readPositions = readPositions + V (1.0f);
        readPositions = readPositions - and4 (greaterEqual4 (readPositions, capacityLanes), capacityLanes);
        return result;
    }

    int getWriteIndex() const noexcept { return writeIndex; }
    V getReadPositions() const noexcept { return readPositions; }
    void setReadPositions (V positions) noexcept { readPositions = positions; }

private:
    AlignedBuffer<V> storage;
    V capacityLanes { static_cast<float> (capacity) };
    V readPositions;
    int writeIndex = 0;
};

// The gain computer of one band group (four bands, both channels linked): a downward expander
// that keeps what a soft-knee compressor with the same threshold and ratio would take away.
template <typename V>
class BasicBandGroup
{
public:
    // Processing uses one ring per channel.
    static constexpr int ringCount = 2;

    BasicBandGroup()
    {
        updateCoefficients();
    }

    // Rate in every lane. Re-aims the rings for the rate, recomputes the time coefficients and
    // clears the rings and the smoothing state.
    void setSampleRate (V rate) noexcept
    {
        sampleRateInt = integerSampleRate (static_cast<double> (rate.lane (0)));
        aimRings();
        sampleRate = rate;
        updateCoefficients();

        for (auto& ring : rings)
            ring.clear();

        smoothState = V();
    }

    void setWindowSeconds (float seconds) noexcept
    {
        windowSeconds = seconds;
        aimRings();
    }

    int getWindowSamples() const noexcept { return lookaheadWindowSamples (windowSeconds, sampleRateInt); }

    // Settings, as the parameter update applies them.
    void setThreshold (V newThreshold) noexcept
    {
        threshold = newThreshold;
        kneeLow = threshold - kneeHalfWidth;
        kneeHigh = threshold + kneeHalfWidth;
    }

    // Half the knee width in dB; the knee spans threshold +/- halfWidth.
    void setKnee (float halfWidth) noexcept
    {
        kneeHalfWidth = V (halfWidth);
        kneeDivisor = V (4.0f * halfWidth);
        setThreshold (threshold);
    }

    void setAttackSeconds (float seconds) noexcept
    {
        attackSeconds = V (seconds);
        attackCoef = coefficientFor (attackSeconds);
    }

    void setReleaseSeconds (float seconds) noexcept
    {
        releaseSeconds = V (seconds);
        releaseCoef = coefficientFor (releaseSeconds);
    }

    // slope = 1 / ratio - 1 (never positive for ratios of 1 and up), formed in double precision
    // and stored in single: ratio 1.5 gives -0.33333334.
    void setRatio (float ratio) noexcept { slope = V (static_cast<float> (1.0 / static_cast<double> (ratio) - 1.0)); }

    // One sample of both channels' band vectors of this group. keptP and keptQ are the parts of
    // the (lookahead-delayed) bands that stay.
    void processFrame (V p, V q, BasicDetectionFilter<V>& filter, bool hpfOn, bool lookaheadOn,
                       V& keptP, V& keptQ) noexcept
    {
        auto level = (abs4 (p) + abs4 (q)) * V (0.5f);

        if (hpfOn)
            level = filter.process (level);

        const auto g = gainFor (level, threshold, slope, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh,
                                attackCoef, releaseCoef, smoothState);
        keepBands (g, p, q, lookaheadOn, keptP, keptQ);
    }

    // The gain computer on the linked (and filtered) level, on any vector type: the soft-knee
    // reduction, its smoothed square and the gain 10^(-r/20) that it leaves.
    template <typename W>
    static W gainFor (W level, const W& threshold_, const W& slope_, const W& kneeHalfWidth_, const W& kneeDivisor_,
                      const W& kneeLow_, const W& kneeHigh_, const W& attackCoef_, const W& releaseCoef_,
                      W& smoothState_) noexcept
    {
        const auto silent = lessEqual4 (level, W (0.0f));
        const auto x = toDecibels4 (max4 (level, W::fromBits (0x00800000u)));

        const auto overThreshold = x - threshold_;
        const auto linear = overThreshold * slope_;
        const auto kneeOffset = overThreshold + kneeHalfWidth_;
        const auto knee = ((kneeOffset * kneeOffset) * slope_) / kneeDivisor_;

        auto y = select4 (greaterEqual4 (x, kneeHigh_), linear, and4 (greaterEqual4 (x, kneeLow_), knee));
        y = andNot4 (silent, y);

        // Attack only while the reduction grows; equality counts as release.
        const auto e = y * y;
        const auto c = select4 (lessThan4 (smoothState_, e), attackCoef_, releaseCoef_);
        smoothState_ = (W (1.0f) - c) * smoothState_ + c * e;

        return fromDecibels4 (-sqrt4 (smoothState_));
    }

    // Delays the bands through the rings while lookahead is on and keeps band - g x band.
    void keepBands (V g, V p, V q, bool lookaheadOn, V& keptP, V& keptQ) noexcept
    {
        if (lookaheadOn)
        {
            p = rings[0].process (p);
            q = rings[1].process (q);
        }

        keptP = -(g * p - p);
        keptQ = -(g * q - q);
    }

    BasicBandRing<V>& ring (int index) noexcept { return rings[static_cast<std::size_t> (index)]; }

    // Settings and state, lane by lane (one band per lane). Written through the setters above.
    V sampleRate { 44100.0f };
    V attackSeconds { 0.01f };
    V releaseSeconds { 0.05f };
    V attackCoef, releaseCoef;
    V smoothState;
    V slope, threshold, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh;
    int32_t sampleRateInt = 44100;
    float windowSeconds = defaultLookaheadSeconds;

private:
    V coefficientFor (V seconds) const noexcept
    {
        return V (1.0f) - exp4 (V (-1.0f) / (sampleRate * seconds));
    }

    void updateCoefficients() noexcept
    {
        attackCoef = coefficientFor (attackSeconds);
        releaseCoef = coefficientFor (releaseSeconds);
    }

    void aimRings() noexcept
    {
        const auto window = getWindowSamples();

        for (auto& ring : rings)
            ring.setWindow (window);
    }

    std::array<BasicBandRing<V>, ringCount> rings;
};

using DetectionFilter = BasicDetectionFilter<Float4>;
using BandRing = BasicBandRing<Float4>;
using BandGroup = BasicBandGroup<Float4>;

// Vector i of a wide vector type W that holds N four-lane vectors. For W = VectorPack<V, N>,
// vector i is member i; other wide types (AvxPath.cpp) hold two vectors in one register.
template <typename V, std::size_t N>
inline void setVector (VectorPack<V, N>& wide, std::size_t i, V v) noexcept { wide.v[i] = v; }

template <typename V, std::size_t N>
inline V vectorOf (const VectorPack<V, N>& wide, std::size_t i) noexcept { return wide.v[i]; }

// processFrame for several band groups of one sample at once, group i with filter i and band
// vectors p[i], q[i]. The same operations per lane as processFrame, evaluated side by side in the
// wide type W (by default one four-lane vector per group) so that the independent groups overlap.
template <typename W, typename V, std::size_t N>
void processBandGroupsAs (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                          const std::array<V, N>& p, const std::array<V, N>& q, bool hpfOn, bool lookaheadOn,
                          std::array<V, N>& keptP, std::array<V, N>& keptQ) noexcept
{
    const auto fromVectors = [] (const std::array<V, N>& vectors)
    {
        W w;
        for (std::size_t i = 0; i < N; ++i)
            setVector (w, i, vectors[i]);
        return w;
    };

    const auto fromGroups = [&groups] (V BasicBandGroup<V>::* field)
    {
        W w;
        for (std::size_t i = 0; i < N; ++i)
            setVector (w, i, groups[i].*field);
        return w;
    };

    const auto fromFilters = [&filters] (V BasicDetectionFilter<V>::* field)
    {
        W w;
        for (std::size_t i = 0; i < N; ++i)
            setVector (w, i, filters[i].*field);
        return w;
    };

    auto level = (abs4 (fromVectors (p)) + abs4 (fromVectors (q))) * W (0.5f);

    if (hpfOn)
    {
        using F = BasicDetectionFilter<V>;
        auto y1 = fromFilters (&F::y1), y2 = fromFilters (&F::y2), x1 = fromFilters (&F::x1), x2 = fromFilters (&F::x2);
        level = F::step (level, fromFilters (&F::b0), fromFilters (&F::b1), fromFilters (&F::b2),
                         fromFilters (&F::c1), fromFilters (&F::c2), y1, y2, x1, x2);

        for (std::size_t i = 0; i < N; ++i)
        {
            filters[i].y1 = vectorOf (y1, i);
            filters[i].y2 = vectorOf (y2, i);
            filters[i].x1 = vectorOf (x1, i);
            filters[i].x2 = vectorOf (x2, i);
        }
    }

    using G = BasicBandGroup<V>;
    auto smoothState = fromGroups (&G::smoothState);
    const auto g = G::gainFor (level, fromGroups (&G::threshold), fromGroups (&G::slope), fromGroups (&G::kneeHalfWidth),
                               fromGroups (&G::kneeDivisor), fromGroups (&G::kneeLow), fromGroups (&G::kneeHigh),
                               fromGroups (&G::attackCoef), fromGroups (&G::releaseCoef), smoothState);

    for (std::size_t i = 0; i < N; ++i)
    {
        groups[i].smoothState = vectorOf (smoothState, i);
        groups[i].keepBands (vectorOf (g, i), p[i], q[i], lookaheadOn, keptP[i], keptQ[i]);
    }
}

template <typename V, std::size_t N>
void processBandGroups (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                        const std::array<V, N>& p, const std::array<V, N>& q, bool hpfOn, bool lookaheadOn,
                        std::array<V, N>& keptP, std::array<V, N>& keptQ) noexcept
{
    processBandGroupsAs<VectorPack<V, N>> (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}
