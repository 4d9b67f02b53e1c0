#pragma once

#include <array>
#include <cstdint>

#include "processor/DetectionFilter.h"
#include "processor/Lookahead.h"
#include "processor/VectorMaths.h"
#include "processor/VectorPack.h"

// Delays one channel's band vector by the lookahead window, a whole vector at a time.
template <typename V>
using BasicBandRing = CircularDelay<V>;

// The gain computer of one band group (four bands, both channels linked): a downward expander
// that keeps what a soft-knee compressor with the same threshold and ratio would take away.
template <typename V>
class BasicBandGroup
{
public:
    // Processing uses one ring per channel.
    static constexpr int ringCount = 2;

    BasicBandGroup() { updateCoefficients(); }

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
    void processFrame (V p, V q, BasicDetectionFilter<V>& filter, bool hpfOn, bool lookaheadOn, V& keptP, V& keptQ) noexcept
    {
        auto level = linkedLevel (p, q);

        if (hpfOn)
            level = filter.process (level);

        const auto g = gainFor (level, threshold, slope, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh, attackCoef, releaseCoef,
                                smoothState);
        keepBands (g, p, q, lookaheadOn, keptP, keptQ);
    }

    // The level that both channels' bands share, on any vector type.
    template <typename W>
    static W linkedLevel (W p, W q) noexcept
    {
        return (abs4 (p) + abs4 (q)) * W (0.5f);
    }

    // The gain computer on the linked (and filtered) level, on any vector type: the soft-knee
    // reduction, its smoothed square and the gain 10^(-r/20) that it leaves.
    template <typename W>
    static W gainFor (W level, const W& threshold_, const W& slope_, const W& kneeHalfWidth_, const W& kneeDivisor_,
                      const W& kneeLow_, const W& kneeHigh_, const W& attackCoef_, const W& releaseCoef_,
                      W& smoothState_) noexcept
    {
        const auto e = squaredReductionFor (level, threshold_, slope_, kneeHalfWidth_, kneeDivisor_, kneeLow_, kneeHigh_);
        smoothReduction (e, attackCoef_, releaseCoef_, smoothState_);
        return gainForSmoothed (smoothState_);
    }

    // The square of the soft-knee reduction in dB for a level (0 where the level is silent).
    template <typename W>
    static W squaredReductionFor (W level, const W& threshold_, const W& slope_, const W& kneeHalfWidth_, const W& kneeDivisor_,
                                  const W& kneeLow_, const W& kneeHigh_) noexcept
    {
        return squaredReductionAt (level, decibelsOf (level), threshold_, slope_, kneeHalfWidth_, kneeDivisor_, kneeLow_,
                                   kneeHigh_);
    }

    // The level in dB, the smallest normal float standing in for levels at or below it.
    template <typename W>
    static W decibelsOf (W level) noexcept
    {
        return decibelsOfNormal4 (max4 (level, W::fromBits (0x00800000u)));
    }

    // squaredReductionFor with the level's decibels x already known.
    template <typename W>
    static W squaredReductionAt (W level, W x, const W& threshold_, const W& slope_, const W& kneeHalfWidth_,
                                 const W& kneeDivisor_, const W& kneeLow_, const W& kneeHigh_) noexcept
    {
        const auto silent = lessEqual4 (level, W (0.0f));

        const auto overThreshold = x - threshold_;
        const auto linear = overThreshold * slope_;
        const auto kneeOffset = overThreshold + kneeHalfWidth_;
        const auto knee = ((kneeOffset * kneeOffset) * slope_) / kneeDivisor_;

        auto y = select4 (greaterEqual4 (x, kneeHigh_), linear, and4 (greaterEqual4 (x, kneeLow_), knee));
        y = andNot4 (silent, y);

        return y * y;
    }

    // One step of the smoothing of the squared reduction e. Attack only while the reduction
    // grows; equality counts as release.
    template <typename W>
    static void smoothReduction (W e, const W& attackCoef_, const W& releaseCoef_, W& smoothState_) noexcept
    {
        const auto c = select4 (lessThan4 (smoothState_, e), attackCoef_, releaseCoef_);
        smoothState_ = (W (1.0f) - c) * smoothState_ + c * e;
    }

    // The gain 10^(-r/20) that the smoothed squared reduction leaves.
    template <typename W>
    static W gainForSmoothed (W smoothState_) noexcept
    {
        return fromDecibels4 (-sqrt4 (smoothState_));
    }

    // Delays the bands through the rings while lookahead is on and keeps band - g x band.
    void keepBands (V g, V p, V q, bool lookaheadOn, V& keptP, V& keptQ) noexcept
    {
        if (lookaheadOn)
        {
            p = rings[0].processSample (p);
            q = rings[1].processSample (q);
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
    V coefficientFor (V seconds) const noexcept { return V (1.0f) - exp4 (V (-1.0f) / (sampleRate * seconds)); }

    void updateCoefficients() noexcept
    {
        attackCoef = coefficientFor (attackSeconds);
        releaseCoef = coefficientFor (releaseSeconds);
    }

    void aimRings() noexcept
    {
        const auto window = getWindowSamples();

        for (auto& ring : rings)
            ring.setDelay (window);
    }

    std::array<BasicBandRing<V>, ringCount> rings;
};

using BandRing = BasicBandRing<Float4>;
using BandGroup = BasicBandGroup<Float4>;

//==============================================================================
// Several band groups side by side. Independent groups run the same chain, so evaluated in one
// wide vector type W (by default a VectorPack of one four-lane vector per group; with AVX two
// groups share an eight-lane register) the CPU overlaps their chains. Every lane still goes
// through the operations of processFrame in the same order, so the results keep their bits.

// W's four-lane vectors from one field of consecutive items (groups or filters), and back.
template <typename W, typename Item, typename V>
inline W gatherField (const Item* items, V Item::*field) noexcept
{
    W w;
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        setVector (w, k, items[k].*field);
    return w;
}

template <typename W, typename Item, typename V>
inline void scatterField (Item* items, V Item::*field, const W& w) noexcept
{
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        items[k].*field = vectorOf (w, k);
}

// The detection high-passes of consecutive band groups, held in one wide vector type W.
template <typename W, typename V>
struct DetectionSlice
{
    using F = BasicDetectionFilter<V>;

    W b0, b1, b2, c1, c2, y1, y2, x1, x2;

    static DetectionSlice load (const F* filters) noexcept
    {
        return { gatherField<W> (filters, &F::b0), gatherField<W> (filters, &F::b1), gatherField<W> (filters, &F::b2),
                 gatherField<W> (filters, &F::c1), gatherField<W> (filters, &F::c2), gatherField<W> (filters, &F::y1),
                 gatherField<W> (filters, &F::y2), gatherField<W> (filters, &F::x1), gatherField<W> (filters, &F::x2) };
    }

    // Hands the carried state back to the filters.
    void storeState (F* filters) const noexcept
    {
        scatterField (filters, &F::y1, y1);
        scatterField (filters, &F::y2, y2);
        scatterField (filters, &F::x1, x1);
        scatterField (filters, &F::x2, x2);
    }

    W process (W level) noexcept { return F::step (level, b0, b1, b2, c1, c2, y1, y2, x1, x2); }
};

// The gain computers' settings and smoothing of consecutive band groups, held in one wide vector
// type W.
template <typename W, typename V>
struct ExpanderSlice
{
    using G = BasicBandGroup<V>;

    W threshold, slope, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh, attackCoef, releaseCoef, smoothState;

    static ExpanderSlice load (const G* groups) noexcept
    {
        return { gatherField<W> (groups, &G::threshold),     gatherField<W> (groups, &G::slope),
                 gatherField<W> (groups, &G::kneeHalfWidth), gatherField<W> (groups, &G::kneeDivisor),
                 gatherField<W> (groups, &G::kneeLow),       gatherField<W> (groups, &G::kneeHigh),
                 gatherField<W> (groups, &G::attackCoef),    gatherField<W> (groups, &G::releaseCoef),
                 gatherField<W> (groups, &G::smoothState) };
    }

    // Hands the carried state back to the groups.
    void storeState (G* groups) const noexcept { scatterField (groups, &G::smoothState, smoothState); }

    // The gain for a linked level; one step of the smoothing.
    W gainFor (W level) noexcept
    {
        return G::gainFor (level, threshold, slope, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh, attackCoef, releaseCoef,
                           smoothState);
    }
};

// processFrame for all N groups of one sample, group i with filter i and band vectors p[i], q[i],
// evaluated side by side in W.
template <typename W, typename V, std::size_t N>
void processBandGroupsAs (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                          const std::array<V, N>& p, const std::array<V, N>& q, bool hpfOn, bool lookaheadOn,
                          std::array<V, N>& keptP, std::array<V, N>& keptQ) noexcept
{
    static_assert (sizeof (W) == N * sizeof (V), "one wide vector holds every group");

    // The bands were stored a moment ago, one vector at a time (see packVectors).
    auto level = BasicBandGroup<V>::linkedLevel (packVectors<W> (p.data()), packVectors<W> (q.data()));

    if (hpfOn)
    {
        auto detection = DetectionSlice<W, V>::load (filters.data());
        level = detection.process (level);
        detection.storeState (filters.data());
    }

    auto expander = ExpanderSlice<W, V>::load (groups.data());
    const auto g = expander.gainFor (level);
    expander.storeState (groups.data());

    for (std::size_t i = 0; i < N; ++i)
        groups[i].keepBands (vectorOf (g, i), p[i], q[i], lookaheadOn, keptP[i], keptQ[i]);
}

template <typename V, std::size_t N>
void processBandGroups (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                        const std::array<V, N>& p, const std::array<V, N>& q, bool hpfOn, bool lookaheadOn,
                        std::array<V, N>& keptP, std::array<V, N>& keptQ) noexcept
{
    processBandGroupsAs<VectorPack<V, N>> (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}
