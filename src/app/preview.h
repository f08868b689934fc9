// The preview: the 33 labels that imitate the mailer's screen, their places and sample texts.
#pragma once

#include <array>
#include <string_view>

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
const std::array<PreviewLabel, kPreviewLabelCount>& PreviewLabels();

// The sample node address of the header line (zone:net/node and the network's domain).
inline constexpr std::string_view kSampleAddress = "2:9876/5432@fidonet";

// The design-time captions of the header and status lines.
std::string_view HeadCaption();
std::string_view StatCaption();

struct PreviewCaption {
  std::string_view name;
  std::string_view caption;  // lines joined with CR LF
};

// The captions the load steps give the preview labels (all but bz_head and bz_stat), in the
// order of the load steps.
const std::array<PreviewCaption, kPreviewLabelCount - 2>& PreviewCaptions();

}  // namespace tintora
