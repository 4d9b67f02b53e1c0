#pragma once

#include "editor/widgets/RecordingDelegate.h"
#include "editor/widgets/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A widget bound to one parameter of a recording delegate, as the editor binds it, at the origin
// in the given size, with a mouse to drive it and the calls it is expected to make.
template <typename Widget>
struct WidgetFixture : public ::testing::Test
{
    using Kind = RecordingDelegate::Kind;
    using Call = RecordingDelegate::Call;

    WidgetFixture (int32_t parameterIndex, int width, int height) : index (parameterIndex)
    {
        widget.setBounds (0, 0, width, height);
        widget.setDelegate (&delegate);
        widget.setParameterIndex (index);
    }

    Call changed (float value) { return { Kind::parameterChanged, &widget, index, value }; }
    Call begin() { return { Kind::beginGesture, &widget, index, 0.0f }; }
    Call end() { return { Kind::endGesture, &widget, index, 0.0f }; }
    Call show() { return { Kind::showInfo, &widget, index, 0.0f }; }
    Call hide() { return { Kind::hideInfo, &widget, index, 0.0f }; }

    // A change in a gesture of its own.
    std::vector<Call> oneShot (float value) { return { begin(), changed (value), end() }; }

    const int32_t index;
    Widget widget;
    RecordingDelegate delegate;
    SyntheticMouse mouse { widget };
};
