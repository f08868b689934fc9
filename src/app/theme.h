// The program's own colors for the toolkit's parts, given to the facility at start.
#pragma once

#include "forms/theme.h"

namespace tintora {

inline constexpr Theme kTintoraTheme = {
    // Settings 0-17; the main window's load steps change eight of them.
    .screen_colors = {0, 1, 15, 7, 0, 8, 0, 0, 0, 7, 0, 0, 7, 14, 0, 0, 1, 15},
    .option_focus = {.fore = 15, .back = 1},
    .button_focus_text = 15,
    .bar_track = {.fore = 1, .back = 7},
    .bar_arrow = {.fore = 0, .back = 3},
    .bar_arrow_focus = {.fore = 15, .back = 1},
    .bar_thumb = {.fore = 1, .back = 7},
    .bar_thumb_focus = {.fore = 9, .back = 7},
    .message_box = {.fore = 0, .back = 7},
};

}  // namespace tintora
