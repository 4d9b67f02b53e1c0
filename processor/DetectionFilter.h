#pragma once

#include "processor/VectorMaths.h"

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
    static W step (W x, const W& b0_, const W& b1_, const W& b2_, const W& c1_, const W& c2_, W& y1_, W& y2_, W& x1_,
                   W& x2_) noexcept
    {
        const auto out = ((((c1_ * y1_ + c2_ * y2_) + b0_ * x) + b1_ * x1_) + b2_ * x2_);
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = out;
        return out;
    }
};

using DetectionFilter = BasicDetectionFilter<Float4>;
