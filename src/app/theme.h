// The program's own colors for the toolkit's parts, given to the facility at start.
#pragma once

#include "forms/theme.h"

namespace tintora {

inline constexpr Theme kTintoraTheme = {
    // By setting number; the main window's load steps change eight of them.
    .screen_colors =
        {
            0,   // 0 the desktop
            1,   // 1 the active window's frame and plain title bar
            15,  // 2 ... its text
            7,   // 3 an inactive window's title bar
            0,   // 4 ... its text
            8,   // 5 (5-8, 14 and 15 color nothing of the toolkit's)
            0,   // 6
            0,   // 7
            0,   // 8
            7,   // 9 the menus
            0,   // 10 ... their text
            0,   // 11 the highlighted menu item
            7,   // 12 ... its text
            14,  // 13 the access letters in menus and labels
            0,   // 14
            0,   // 15
            1,   // 16 the active window's title bar with a control box
            15,  // 17 ... its text
        },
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
