#include "forms/caption_layout.h"

namespace tintora {

std::u32string CaptionText(std::string_view caption) {
  std::u32string text(caption.size(), U'\0');  // at most one character a byte
  text.resize(DecodeCaption(caption, text.data()));
  return text;
}

}  // namespace tintora
