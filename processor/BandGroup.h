#pragma once

#include <array>
#include <cstdint>
#include <cstring>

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

// Delays one channel's band vector by the lookahead window. The window aims all four lanes at one
// entry and they move together, so whole entries are read at one integer position. The storage
// has one entry more than the longest window, so that the longest window still delays (a read of
// the entry just written would be no delay at all).
template <typename V>
class BasicBandRing
{
public:
    static constexpr int capacity = maxLookaheadSamples + 1;

    BasicBandRing() : storage (static_cast<std::size_t> (capacity)) {}

    // The read position trails the write position by the window (limited to the longest window).
    void setWindow (int window) noexcept
    {
        window = window < 0 ? 0 : (window > maxLookaheadSamples ? maxLookaheadSamples : window);
        auto d = writeIndex - window;
        if (d < 0)
            d += capacity;
        readIndex = d;
    }

    void clear() noexcept { storage.clear(); }

    // Writes v, then returns the entry one window older.
    V process (V v) noexcept
    {
        storage[static_cast<std::size_t> (writeIndex)] = v;
        if (++writeIndex >= capacity)
            writeIndex = 0;

        const auto result = storage[static_cast<std::size_t> (readIndex)];
        if (++readIndex >= capacity)
            readIndex = 0;
        return result;
    }

    // process on count values in turn, each replaced by the entry one window older than it;
    // at (i) gives value i.
    template <typename At>
    void processRun (int count, At&& at) noexcept
    {
        delayThroughStorage (storage.data(), capacity, writeIndex, readIndex, count, at);
    }

    int getWriteIndex() const noexcept { return writeIndex; }

    // Every lane's read position (all lanes read the same entry).
    V getReadPositions() const noexcept { return V (static_cast<float> (readIndex)); }

private:
    AlignedBuffer<V> storage;
    int writeIndex = 0;
    int readIndex = 0;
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
        const auto e = squaredReductionFor (level, threshold_, slope_, kneeHalfWidth_, kneeDivisor_, kneeLow_, kneeHigh_);
        smoothReduction (e, attackCoef_, releaseCoef_, smoothState_);
        return gainForSmoothed (smoothState_);
    }

    // The square of the soft-knee reduction in dB for a level (0 where the level is silent).
    template <typename W>
    static W squaredReductionFor (W level, const W& threshold_, const W& slope_, const W& kneeHalfWidth_,
                                  const W& kneeDivisor_, const W& kneeLow_, const W& kneeHigh_) noexcept
    {
        return squaredReductionAt (level, decibelsOf (level), threshold_, slope_, kneeHalfWidth_, kneeDivisor_, kneeLow_, kneeHigh_);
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

//==============================================================================
// The gain computer over a chunk of samples, for stretches in which its settings stay constant.
//
// Per sample the gain computer is one long chain of dependent steps (level, detection high-pass,
// logarithm, knee, smoothing, square root, exponential), so within one sample there is little for
// the CPU to overlap. Across samples only the high-pass and the smoothing carry state; the
// logarithms and exponentials of successive samples are independent. Running the chain stage by
// stage over a whole chunk puts those independent steps next to each other, and the CPU overlaps
// them. Every lane still goes through the same operations in the same order, so the results keep
// their bits; only the loops are arranged differently.

// Both channels' band vectors of one sample, group 0 to N - 1.
template <typename V, std::size_t N>
struct BasicBandFrame
{
    std::array<V, N> channel1, channel2;
};

using BandFrame = BasicBandFrame<Float4, 4>;

// The sums (l0 + l1) + (l2 + l3) of four vectors' lanes: vector k's sum in lane k.
template <typename V>
inline V laneSumsOf (V a, V b, V c, V d) noexcept
{
    transpose4 (a, b, c, d);
    return (a + b) + (c + d);
}

// Per sample of a chunk and per channel, the lane sums of the four band vectors that
// band (i, j, channel) gives for sample i and group j, added in group order: (((0 + S0) + S1) +
// S2) + S3 from zero, ((S0 + S1) + S2) + S3 otherwise. Four samples at a time, one per lane, so
// numSamples is rounded up to a multiple of four: band must accept those extra samples (their
// values are not used) and sums1 and sums2 must have room for their sums.
template <typename V, typename Band>
void sumChunkBands (int numSamples, bool fromZero, const Band& band, float* sums1, float* sums2) noexcept
{
    for (int i = 0; i < numSamples; i += 4)
    {
        V total1, total2;

        for (std::size_t j = 0; j < 4; ++j)
        {
            const auto s1 = laneSumsOf (band (i, j, 0), band (i + 1, j, 0), band (i + 2, j, 0), band (i + 3, j, 0));
            const auto s2 = laneSumsOf (band (i, j, 1), band (i + 1, j, 1), band (i + 2, j, 1), band (i + 3, j, 1));

            if (j > 0)
            {
                total1 = total1 + s1;
                total2 = total2 + s2;
            }
            else if (fromZero)
            {
                total1 = V (0.0f) + s1;
                total2 = V (0.0f) + s2;
            }
            else
            {
                total1 = s1;
                total2 = s2;
            }
        }

        static_assert (sizeof (V) == 4 * sizeof (float), "four lanes");
        std::memcpy (sums1 + i, &total1, sizeof (V));
        std::memcpy (sums2 + i, &total2, sizeof (V));
    }
}

// Consecutive four-lane vectors from memory as one wide vector, and back.
template <typename W, typename V>
inline W loadVectors (const V* from) noexcept
{
    W w;
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        setVector (w, k, from[k]);
    return w;
}

template <typename W, typename V>
inline void storeVectors (V* to, const W& w) noexcept
{
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        to[k] = vectorOf (w, k);
}

// The settings and carried states of a slice of consecutive band groups, held in one wide vector
// type W (setVector and vectorOf give W's four-lane vectors; all four groups in a VectorPack, or
// in two eight-lane registers), loaded once per chunk.
template <typename W>
struct GainComputerSlice
{
    W threshold, slope, kneeHalfWidth, kneeDivisor, kneeLow, kneeHigh, attackCoef, releaseCoef, smoothState;
    W b0, b1, b2, c1, c2, y1, y2, x1, x2;

    static constexpr std::size_t groupsPerSlice (std::size_t vectorSize) noexcept { return sizeof (W) / vectorSize; }

    template <typename V, std::size_t N>
    static GainComputerSlice load (const std::array<BasicBandGroup<V>, N>& groups,
                                   const std::array<BasicDetectionFilter<V>, N>& filters, std::size_t first) noexcept
    {
        const auto fromGroups = [&] (V BasicBandGroup<V>::* field)
        {
            W w;
            for (std::size_t k = 0; k < groupsPerSlice (sizeof (V)); ++k)
                setVector (w, k, groups[first + k].*field);
            return w;
        };

        const auto fromFilters = [&] (V BasicDetectionFilter<V>::* field)
        {
            W w;
            for (std::size_t k = 0; k < groupsPerSlice (sizeof (V)); ++k)
                setVector (w, k, filters[first + k].*field);
            return w;
        };

        using G = BasicBandGroup<V>;
        using F = BasicDetectionFilter<V>;

        return { fromGroups (&G::threshold), fromGroups (&G::slope), fromGroups (&G::kneeHalfWidth),
                 fromGroups (&G::kneeDivisor), fromGroups (&G::kneeLow), fromGroups (&G::kneeHigh),
                 fromGroups (&G::attackCoef), fromGroups (&G::releaseCoef), fromGroups (&G::smoothState),
                 fromFilters (&F::b0), fromFilters (&F::b1), fromFilters (&F::b2), fromFilters (&F::c1), fromFilters (&F::c2),
                 fromFilters (&F::y1), fromFilters (&F::y2), fromFilters (&F::x1), fromFilters (&F::x2) };
    }

    // Hands the carried states back to the groups and filters.
    template <typename V, std::size_t N>
    void storeStates (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                      std::size_t first) const noexcept
    {
        for (std::size_t k = 0; k < groupsPerSlice (sizeof (V)); ++k)
        {
            groups[first + k].smoothState = vectorOf (smoothState, k);
            auto& filter = filters[first + k];
            filter.y1 = vectorOf (y1, k);
            filter.y2 = vectorOf (y2, k);
            filter.x1 = vectorOf (x1, k);
            filter.x2 = vectorOf (x2, k);
        }
    }
};

// The stages of one slice of groups over a chunk. Only the high-pass and the smoothing carry from
// one sample to the next; each of the other stages is independent across samples.
template <typename W, typename V, std::size_t N>
struct GainComputerStages
{
    using F = BasicDetectionFilter<V>;
    using G = BasicBandGroup<V>;

    GainComputerSlice<W>& s;
    std::size_t first;
    int numSamples;

    W at (const std::array<V, N>* values, int i) const noexcept { return loadVectors<W> (&values[i][first]); }
    void put (std::array<V, N>* values, int i, W w) const noexcept { storeVectors (&values[i][first], w); }

    // The linked level of every frame, through the detection high-pass while it is on.
    void levels (const BasicBandFrame<V, N>* frames, std::array<V, N>* out, bool hpfOn) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto& frame = frames[i];
            auto level = (abs4 (loadVectors<W> (&frame.channel1[first])) + abs4 (loadVectors<W> (&frame.channel2[first]))) * W (0.5f);

            if (hpfOn)
                level = F::step (level, s.b0, s.b1, s.b2, s.c1, s.c2, s.y1, s.y2, s.x1, s.x2);

            put (out, i, level);
        }
    }

    void decibels (const std::array<V, N>* levels_, std::array<V, N>* out) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            put (out, i, G::decibelsOf (at (levels_, i)));
    }

    // The squared reductions, in place of the levels.
    void squaredReductions (std::array<V, N>* levels_, const std::array<V, N>* decibels_) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            put (levels_, i, G::squaredReductionAt (at (levels_, i), at (decibels_, i), s.threshold, s.slope,
                                                    s.kneeHalfWidth, s.kneeDivisor, s.kneeLow, s.kneeHigh));
    }

    // The smoothed squared reductions and the gains they leave, in place. The smoothing carries a
    // chain of dependent steps from one sample to the next; in the same pass the CPU fills the
    // waits with the independent square roots and exponentials of neighbouring samples.
    void smoothedGains (std::array<V, N>* values) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            G::smoothReduction (at (values, i), s.attackCoef, s.releaseCoef, s.smoothState);
            put (values, i, G::gainForSmoothed (s.smoothState));
        }
    }
};

// The gains of every group for numSamples frames into gains, slice by slice (W holds one slice of
// groups; with all four groups in one slice their chains also overlap each other). The groups'
// settings must not change over the frames. decibels is scratch space for numSamples entries.
template <typename W, typename V, std::size_t N>
void computeChunkGainsAs (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                          const BasicBandFrame<V, N>* frames, std::array<V, N>* gains, std::array<V, N>* decibels,
                          int numSamples, bool hpfOn) noexcept
{
    constexpr auto width = GainComputerSlice<W>::groupsPerSlice (sizeof (V));
    static_assert (width >= 1 && N % width == 0, "the slices cover the groups");

    for (std::size_t first = 0; first < N; first += width)
    {
        auto slice = GainComputerSlice<W>::load (groups, filters, first);
        GainComputerStages<W, V, N> stages { slice, first, numSamples };

        stages.levels (frames, gains, hpfOn);
        stages.decibels (gains, decibels);
        stages.squaredReductions (gains, decibels);
        stages.smoothedGains (gains);

        slice.storeStates (groups, filters, first);
    }
}
