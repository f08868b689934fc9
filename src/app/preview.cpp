/*
 * Builds the preview's caption tables at compile time and hands them out by reference. Text pieces
 * are joined in FixedText buffers, the tables take their contents, and WithLabels then finds each
 * caption's label by name and lays the caption out to that label's size. Both accessors return
 * constants that live as long as the program, so nothing is built at run time. A misspelled name
 * or a text too long for the buffer stops the build.
 */
#include "app/preview.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace tintora {

namespace {

// A caption joined by the compiler from UTF-8 pieces, kept in a buffer of fixed room.
struct FixedText {
  // Zeroed because a constexpr object may hold no uninitialized bytes, and those past size are
  // never written.
  char chars[128] = {};
  // Counts bytes, not characters: "─" adds 3. No terminating zero is kept, so the text ends only
  // where size says.
  std::size_t size = 0;

  constexpr FixedText() = default;
  constexpr FixedText(std::string_view text) { *this += text; }  // NOLINT: as a string does
  constexpr FixedText& operator+=(std::string_view text) {
    for (char ch : text) chars[size++] = ch;  // past the room: not a constant, no build
    return *this;
  }
  // The view points into this object's own chars, so it must not outlive the object.
  constexpr operator std::string_view() const { return {chars, size}; }  // NOLINT
};

// Takes the left side by value, so the operand itself stays unchanged. A chain has to begin with a
// FixedText, since two plain literals cannot be added.
constexpr FixedText operator+(FixedText text, std::string_view more) { return text += more; }

// The count is in copies, while the room is in bytes: 36 times "─" and a "-" take 36 * 3 + 1 = 109
// of the 128 bytes. A count of 0 gives an empty text.
constexpr FixedText Repeat(std::string_view text, int count) {
  FixedText out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

constexpr FixedText Lines(std::initializer_list<std::string_view> lines) {
  FixedText out;
  for (std::string_view line : lines) {
    // The break goes before each line but the first, so none trails. The test looks at the text so
    // far, so an empty first line leaves no break behind it.
    if (out.size != 0) out += kLineBreak;
    out += line;
  }
  return out;
}

// The captions with the index of each one's label in kPreviewLabels, and laid out for it, by
// the compiler; a name that no label has runs past the table, which does not build.
template <std::size_t N>
constexpr std::array<PreviewCaption, N> WithLabels(std::array<PreviewCaption, N> captions) {
  // The label index starts at 0 and walks up to the matching name: "bz_lofr1" stops at 15. The
  // order of the captions is therefore free, but a name given twice gets the same label twice
  // without an error.
  for (PreviewCaption& caption : captions) {
    while (kPreviewLabels.at(caption.label).name != caption.name) ++caption.label;
    const PreviewLabel& label = kPreviewLabels[caption.label];
    caption.caption.LayOut(label.width, label.height);
  }
  return captions;
}

constexpr FixedText kHead = FixedText(" Korvan 1.0g4/SW ■ ") + kSampleAddress + " ■ Task: 1";

}  // namespace

const std::array<PreviewCaption, 2>& DesignCaptions() {
  // The size is spelled out because it cannot be deduced from a braced list.
  static constexpr std::array<PreviewCaption, 2> kCaptions = WithLabels<2>({{
      {"bz_head", kHead},
      {"bz_stat", " AltP-Poll AltC-Call AltR-Request AltS-Send-Files AltH-"},
  }});
  return kCaptions;
}

const std::array<PreviewCaption, kPreviewLabelCount - 2>& PreviewCaptions() {
  static constexpr FixedText aka = FixedText("Aka: ") + kSampleAddress.substr(0, 6);
  static constexpr FixedText lofr2 = Repeat("─", 30) + "┐";
  static constexpr FixedText lofr3 = Lines({"│", "│", "│", "│", "│", "│", "│"});
  static constexpr FixedText lote1 = Lines({"Serial: RIN", "Serial: ATA", "Serial: CON", aka,
                                            "Site  Wenzo", "Sysop Torme", "Using Korva"});
  static constexpr FixedText zofr2 = Repeat("─", 21);
  static constexpr FixedText zote1 =
      Lines({"21 Tuvol Rik", "47 Beldorf H", "58 Wenzo Mai", "51 Pindrel B", "56 Unpublish",
             "11 Gast     ", "51 /// TUVOL"});
  static constexpr FixedText wifr1 = Lines({"┌│", "│", "│", "│", "│", "└"});
  // The tee is the tenth character of a label that starts at column 10, so it sits at column 19,
  // right above the bar of bz_wifr6.
  static constexpr FixedText wifr2 = Repeat("─", 9) + "┬";
  static constexpr FixedText wifr3 = Repeat("─", 13) + "┬";
  static constexpr FixedText five_bars = Lines({"│", "│", "│", "│", "│"});
  // From column 2 the two tees fall on 2 + 17 = 19 and 2 + 35 = 37, under the bars of bz_wifr6 and
  // bz_wifr4. Changing a count here means moving those labels too.
  static constexpr FixedText wifr5 = Repeat("─", 17) + "┴" + Repeat("─", 17) + "┴";
  static constexpr FixedText wite1 =
      Lines({"Port : nFos COM 2", "Speed:      38400", "Event: @ nU,02:00", "Flags:       BCOP"});
  static constexpr FixedText wite2 =
      Lines({"BBS:  16 FEV:   2", "Out:  27 In:   80", "   57,4M    31,4M", "Cost:        9,89"});
  static constexpr FixedText trfr1 = Repeat("─", 5);
  static constexpr FixedText trfr2 = Repeat("─", 18);
  static constexpr FixedText trte1 = Lines(
      {"Sysop:    Tormelia", "System:   Wenzo Ma", "Using:    Korvan 1", "Headway:  ████▒▒▒▒"});
  static constexpr FixedText edfr1 = Repeat("─", 17);
  static constexpr FixedText edfr2 = Lines({"┌│", "│", "│", "│", "│", "│", "└"});
  static constexpr FixedText edfr3 = Lines({"┐│", "│", "│", "│", "│", "│", "┘"});
  static constexpr FixedText edfr4 = Repeat("─", 36) + "-";
  static constexpr FixedText edte1 =
      Lines({" Zone 8                <DIR>", " Zone 213              <DIR>"});
  // The list must have exactly 31 entries: PreviewCaption has no default constructor to fill a
  // gap.
  static constexpr std::array<PreviewCaption, kPreviewLabelCount - 2> kCaptions =
      WithLabels<kPreviewLabelCount - 2>({{
          {"bz_lofr1", "┌─"},
          {"bz_lofr2", lofr2},
          {"bz_lofr3", lofr3},
          {"bz_lote1", lote1},
          {"bz_loti1", "Log"},
          {"bz_zofr1", "┌"},
          {"bz_zofr2", zofr2},
          {"bz_zote1", zote1},
          {"bz_zoti1", "In-Sessions"},
          {"bz_wifr1", wifr1},
          {"bz_wifr2", wifr2},
          {"bz_wifr3", wifr3},
          {"bz_wifr4", five_bars},
          {"bz_wifr5", wifr5},
          {"bz_wifr6", five_bars},
          {"bz_wite1", wite1},
          {"bz_wite2", wite2},
          {"bz_witi1", "Settings"},
          {"bz_witi2", "Flow"},
          {"bz_trfr1", trfr1},
          {"bz_trfr2", trfr2},
          {"bz_trte1", trte1},
          {"bz_trti1", " MailSession "},
          {"bz_edfr1", edfr1},
          {"bz_edfr2", edfr2},
          {"bz_edfr3", edfr3},
          {"bz_edfr4", edfr4},
          {"bz_edfr5", " Alt-G Help    <┘ Read"},
          {"bz_edti1", "Outbound-Manager"},
          {"bz_edte1", edte1},
          {"bz_sele", " Zone 2                <DIR>"},
      }});
  return kCaptions;
}

}  // namespace tintora
