/*
 * Edits one line of text held as code points in text_, while bytes_ tracks its encoded length so
 * that kMaxBytes can be enforced without encoding the text again. The selection lies between
 * anchor_ and caret_. Caret moves by keys and mouse go through MoveCaret, which limits them to the
 * text and scrolls the caret into view. Insert and the deleting keys finish their change to the
 * text and caret before they run Change. Bytes that are not valid UTF-8 are kept as single
 * elements, so Text can give them back.
 */
#include "forms/text_box.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"

namespace tintora {

namespace {

// Byte 0xE9 becomes 0xDCE9. Such values are surrogates, which valid UTF-8 never encodes, so they
// cannot be mistaken for a character.
constexpr char32_t kRawByteBase = 0xDC00;  // + the byte (0x80-0xFF)

bool IsRawByte(char32_t ch) { return ch >= 0xDC80 && ch <= 0xDCFF; }

size_t EncodedLength(char32_t ch) {
  // Raw bytes are tested first: by its value alone 0xDCE9 would count as three bytes, while
  // EncodeKeepingBytes writes one.
  if (IsRawByte(ch) || ch < 0x80) return 1;
  return ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

// Decodes as Utf8ToU32 does but keeps each invalid byte as a raw-byte element.
std::u32string DecodeKeepingBytes(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8Char(text.substr(i));
    out += c.status == Utf8Char::kValid
               ? c.cp
               : static_cast<char32_t>(kRawByteBase + static_cast<unsigned char>(text[i]));
    i += c.length;
  }
  return out;
}

std::string EncodeKeepingBytes(std::u32string_view text) {
  std::string out;
  for (char32_t ch : text) {
    if (IsRawByte(ch)) {
      out += static_cast<char>(ch - kRawByteBase);
    } else {
      out += U32ToUtf8(ch);
    }
  }
  return out;
}

// A character that typing may insert: one that a cell shows as itself.
bool Typeable(char32_t ch) { return CellChar(ch) == ch; }

}  // namespace

TextBox::TextBox(std::string name, int left, int top, int width, int height, bool border)
    : Control(std::move(name), left, top, width, height), border_(border) {}

// At least 1, so that ScrollToCaret has a cell to put the caret in.
int TextBox::InnerWidth() const { return std::max(1, border_ ? width() - 2 : width()); }

std::string TextBox::Text() const { return EncodeKeepingBytes(text_); }

void TextBox::SetText(std::string_view text) {
  std::u32string decoded = DecodeKeepingBytes(text);
  size_t bytes = 0, kept = 0;
  for (; kept < decoded.size(); ++kept) {
    const size_t length = EncodedLength(decoded[kept]);
    // The cut falls between elements, so a multi-byte character is kept whole or dropped.
    if (bytes + length > kMaxBytes) break;
    bytes += length;
  }
  decoded.resize(kept);  // shorter: allocates nothing
  text_ = std::move(decoded);
  bytes_ = bytes;
  caret_ = anchor_ = static_cast<int>(text_.size());
  scroll_ = 0;
  ScrollToCaret();
}

void TextBox::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  ScrollToCaret();
}

void TextBox::ScrollToCaret() {
  const int inner = InnerWidth();
  const int size = static_cast<int>(text_.size());
  // The caret may stand behind the last character, which takes a cell of its own.
  scroll_ = std::min(scroll_, std::max(0, size + 1 - inner));
  if (caret_ < scroll_) scroll_ = caret_;
  // Ten characters in 8 cells with the caret at 10: scroll_ becomes 10 - 8 + 1 = 3, and the caret
  // stands in the last cell.
  if (caret_ >= scroll_ + inner) scroll_ = caret_ - inner + 1;
}

void TextBox::MoveCaret(int to, bool extend) {
  caret_ = std::clamp(to, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
}

// Leaves the text as it is when anchor_ equals caret_. Scrolling and Change are left to the
// callers. The bytes are subtracted before the erase, while the characters can still be read.
void TextBox::DeleteSelection() {
  const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  for (int i = from; i < to; ++i) bytes_ -= EncodedLength(text_[i]);
  text_.erase(from, to - from);
  caret_ = anchor_ = from;
}

void TextBox::Insert(char32_t ch) {
  const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  // Room is reckoned as if the selection were gone, but before deleting it, so a dropped key
  // leaves text and selection alone. Typing € (3 bytes) over a selected "a" needs 2 more bytes.
  size_t selected = 0;
  for (int i = from; i < to; ++i) selected += EncodedLength(text_[i]);
  if (bytes_ - selected + EncodedLength(ch) > kMaxBytes) return;  // full: the key is dropped
  DeleteSelection();
  text_.insert(text_.begin() + caret_, ch);
  bytes_ += EncodedLength(ch);
  MoveCaret(caret_ + 1, false);
  Changed();
}

void TextBox::Changed() { RunHandler(on_change, "Change"); }

bool TextBox::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  const int size = static_cast<int>(text_.size());
  switch (key.key) {
    case Key::kChar:
      if (!Typeable(key.ch)) return false;
      Insert(key.ch);
      return true;
    case Key::kLeft:
      // With a selection the plain arrow only collapses it: for anchor 2 and caret 5, Left goes to
      // 2 and Right to 5.
      if (HasSelection() && !key.shift) {
        MoveCaret(std::min(anchor_, caret_), false);
      } else {
        MoveCaret(caret_ - 1, key.shift);
      }
      return true;
    case Key::kRight:
      if (HasSelection() && !key.shift) {
        MoveCaret(std::max(anchor_, caret_), false);
      } else {
        MoveCaret(caret_ + 1, key.shift);
      }
      return true;
    case Key::kHome:
      MoveCaret(0, key.shift);
      return true;
    case Key::kEnd:
      MoveCaret(size, key.shift);
      return true;
    case Key::kBackspace:
      if (!HasSelection()) {
        if (caret_ == 0) return true;
        // Selects the one character before the caret, so that DeleteSelection serves both cases;
        // kDelete does the same with the character after it.
        anchor_ = caret_ - 1;
      }
      DeleteSelection();
      ScrollToCaret();
      Changed();
      return true;
    case Key::kDelete:
      if (!HasSelection()) {
        if (caret_ == size) return true;
        anchor_ = caret_ + 1;
      }
      DeleteSelection();
      ScrollToCaret();
      Changed();
      return true;
    default:
      return false;
  }
}

void TextBox::OnMouse(const ControlMouseEvent& event) {
  // May lie outside the text, since MoveCaret limits it. With scroll_ 3 and a border, column 5 is
  // index 3 + 5 - 1 = 7.
  const int at = scroll_ + event.col - (border_ ? 1 : 0);
  switch (event.action) {
    case MouseAction::kPress:
      // A press that gave the focus leaves this false, so the selection made by OnFocus stays and
      // a drag that follows does not change it.
      dragging_ = false;
      if (event.double_click) {
        SelectAll();
      } else if (!event.gave_focus) {
        MoveCaret(at, false);
        dragging_ = true;
      }
      break;
    case MouseAction::kDrag:
      if (dragging_) MoveCaret(at, true);
      break;
    case MouseAction::kRelease:
      dragging_ = false;
      break;
    default:  // motion and the wheel change nothing here
      break;
  }
}

void TextBox::OnFocus() { SelectAll(); }

bool TextBox::CaretAt(int& col, int& row) const {
  col = (border_ ? 1 : 0) + caret_ - scroll_;
  row = TextRow();
  return true;
}

void TextBox::Paint(Screen& screen, const Theme&, int col, int row, bool focused) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width(), height(), U' ', f, b);
  if (border_ && width() >= 2 && height() >= 2) {
    screen.Box(col, row, width(), height(), focused, f, b);  // double lines while focused
  }
  const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  const int inner = InnerWidth();
  const int text_col = col + (border_ ? 1 : 0);
  for (int i = 0; i < inner && scroll_ + i < static_cast<int>(text_.size()); ++i) {
    const int index = scroll_ + i;
    // The selection shows only while focused, by swapping the two colors.
    const bool selected = focused && index >= from && index < to;
    screen.Fill(text_col + i, row + TextRow(), 1, 1, CellChar(text_[index]), selected ? b : f,
                selected ? f : b);
  }
}

}  // namespace tintora
