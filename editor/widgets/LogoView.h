#pragma once

#include "editor/widgets/HLNImageView.h"
#include "editor/widgets/OWBackgroundElement.h"

// An image view whose text label (the version) is composed into the shared background beside
// the live image.
class LogoView : public HLNImageView,
                 public OWBackgroundElement
{
public:
    LogoView() = default;
    ~LogoView() override;

    // The image shown live is the view's; the element's image stays unset, so the background
    // receives the label only.
    using HLNImageView::image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoView)
};
