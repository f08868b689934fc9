// The preview: the 33 labels that imitate the mailer's screen, their places and sample texts.
#pragma once

#include <array>
#include <string_view>

#include "forms/caption_layout.h"

namespace tintora {

inline constexpr int kPreviewLabelCount = 33;

// The line break between the lines of a multi-line caption.
inline constexpr std::string_view kLineBreak = "\r\n";

struct PreviewLabel {
  std::string_view name;
  std::string_view key;  // the element whose colors it shows
  int left, top, width, height;
};

// By row, then column; later labels lie on top of earlier ones.
inline constexpr std::array<PreviewLabel, kPreviewLabelCount> kPreviewLabels = {{
    {"bz_head", "head", 1, 1, 55, 1},    {"bz_wifr1", "wifr", 1, 2, 1, 6},
    {"bz_witi1", "witi", 2, 2, 8, 1},    {"bz_wifr2", "wifr", 10, 2, 10, 1},
    {"bz_witi2", "witi", 20, 2, 4, 1},   {"bz_wifr3", "wifr", 24, 2, 14, 1},
    {"bz_trti1", "trti", 38, 2, 13, 1},  {"bz_trfr1", "trfr", 51, 2, 5, 1},
    {"bz_wite1", "wite", 2, 3, 17, 4},   {"bz_wifr6", "wifr", 19, 3, 1, 4},
    {"bz_wite2", "wite", 20, 3, 17, 4},  {"bz_wifr4", "wifr", 37, 3, 1, 4},
    {"bz_trte1", "trte", 38, 3, 18, 4},  {"bz_wifr5", "wifr", 2, 7, 36, 1},
    {"bz_trfr2", "trfr", 38, 7, 18, 1},  {"bz_lofr1", "lofr", 1, 8, 2, 1},
    {"bz_loti1", "loti", 3, 8, 3, 1},    {"bz_lofr2", "lofr", 6, 8, 31, 1},
    {"bz_zofr1", "zofr", 37, 8, 1, 1},   {"bz_zoti1", "zoti", 38, 8, 12, 1},
    {"bz_zofr2", "zofr", 49, 8, 7, 1},   {"bz_lofr3", "lofr", 1, 9, 1, 7},
    {"bz_lote1", "lote", 2, 9, 11, 7},   {"bz_edfr2", "edfr", 13, 9, 1, 7},
    {"bz_edti1", "edti", 14, 9, 16, 1},  {"bz_edfr1", "edfr", 30, 9, 13, 1},
    {"bz_edfr3", "edfr", 43, 9, 1, 7},   {"bz_zote1", "zote", 44, 9, 12, 7},
    {"bz_edfr5", "edfr", 14, 10, 29, 2}, {"bz_sele", "sele", 14, 12, 29, 1},
    {"bz_edte1", "edte", 14, 13, 29, 2}, {"bz_edfr4", "edfr", 14, 15, 29, 1},
    {"bz_stat", "stat", 1, 16, 55, 1},
}};

// The sample node address of the header line (zone:net/node and the network's domain).
inline constexpr std::string_view kSampleAddress = "2:9876/5432@fidonet";

struct PreviewCaption {
  consteval PreviewCaption(std::string_view name, std::string_view caption)
      : name(name), caption(caption) {}
  std::string_view name;
  FixedCaption caption;  // lines joined with CR LF; laid out for its label
  int label = 0;         // its label's index in kPreviewLabels
};

// The captions the load steps give the preview labels (all but bz_head and bz_stat), in the
// order of the load steps.
const std::array<PreviewCaption, kPreviewLabelCount - 2>& PreviewCaptions();
// The design-time captions of the header and status lines (bz_head, bz_stat).
const std::array<PreviewCaption, 2>& DesignCaptions();

}  // namespace tintora
