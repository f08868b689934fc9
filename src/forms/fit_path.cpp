#include "forms/fit_path.h"

#include <string_view>

#include "base/utf8.h"

namespace tintora {

namespace {

constexpr std::u32string_view kCut = U"...";

// `text` in `width` code points: where it is longer, its middle gives way to "...", the start
// taking the odd one; in fewer than three, its end.
std::u32string CutMiddle(std::u32string_view text, std::size_t width) {
  if (text.size() <= width) return std::u32string(text);
  if (width < kCut.size()) return std::u32string(text.substr(text.size() - width));
  const std::size_t room = width - kCut.size();
  const std::size_t head = (room + 1) / 2;
  std::u32string cut(text.substr(0, head));
  cut += kCut;
  cut += text.substr(text.size() - (room - head));
  return cut;
}

}  // namespace

std::string FitPath(const std::string& path, std::size_t width) {
  const std::u32string text = Utf8ToU32(path);
  if (text.size() <= width) return path;
  const std::u32string_view view(text);
  const std::size_t slash = text.rfind(U'/');
  const std::size_t split = slash == std::u32string::npos ? 0 : slash;
  const std::u32string_view last = view.substr(split);  // the last "/" stays with the name
  if (split == 0 || last.size() + kCut.size() > width) return U32ToUtf8(CutMiddle(view, width));
  return U32ToUtf8(CutMiddle(view.substr(0, split), width - last.size()) + std::u32string(last));
}

}  // namespace tintora
