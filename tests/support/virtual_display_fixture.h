#pragma once
// The private display of a window test, started in a fixture's SetUp: the test is skipped where there is
// neither a DISPLAY nor Xvfb, and fails where Xvfb is installed but would not start.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/virtual_display.h"

// A macro because GTEST_SKIP and FAIL return from the function they stand in, which must be SetUp.
#define DM_START_VIRTUAL_DISPLAY(display, width, height)                                                       \
    do {                                                                                                       \
        (display) = std::make_unique<::dm::VirtualDisplay>((width), (height));                                 \
        if (!(display)->Available()) {                                                                         \
            if (!::dm::VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no DISPLAY and no Xvfb: " << (display)->Error(); \
            FAIL() << (display)->Error();                                                                      \
        }                                                                                                      \
    } while (false)
