/*
 * Defines only the defaulted destructor; the behaviour comes from the two base classes.
 */
#include "editor/widgets/LogoView.h"

LogoView::~LogoView() = default;
