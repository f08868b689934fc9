#include "windows/help_window.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "windows/control_table.h"

namespace tintora {

namespace {

// The text in three paragraphs, one label a line. Every label has Left 2, Height 1 and
// BackColor 3; the labels are named Bezeichnung1 to Bezeichnung15 in reading order, which is
// their tab order too.
struct Paragraph {
  int top;  // of its first line; the others follow row by row
  int width, fore;
  std::initializer_list<std::string_view> lines;
};

const Paragraph kParagraphs[] = {
    {1,
     71,
     15,
     {"Mit  Tintora  können die Farb-Einstellungen von Korvan  bequem geändert",
      "werden.  Tintora muß im Haupt-Verzeichnis  von Korvan gestartet werden,",
      "dort erstellt es die Datei TINTORA.CFG, die mit einer Include-Anweisung",
      "in das Config-File (KORVANx.CFG) aufgenommen werden muß."}},
    {6,
     71,
     11,
     {"Die Farben werden verändert,  indem der Name des gewünschten Feldes mit",
      "den Radio-Buttons  rechts ausgewählt  oder das  Feld  direkt angeklickt",
      "wird und die Vorder- und Hintergrundfarbe mit den beiden Schiebereglern",
      "eingestellt wird.  Durch Ausführen des Befehls \"Benutzen\" im Pull-Down-",
      "Menü wird die Include-Datei TINTORA.CFG erstellt,  durch  Ausführen des",
      "Befehls \"Speichern\" werden  die gewählten  Farben in eine Datei mit dem",
      "Suffix *.TNT gesichert."}},
    {15,
     52,
     0,
     {"Die jeweils neueste Version von Tintora gibt es",
      "per Datei-Request (Magic: TINTORA) bei 2:9876/5432",
      "oder auf Anfrage per E-Mail an tintora@example.org.",
      "Fragen und Hinweise bitte an dieselbe Adresse."}},
};

constexpr int kLineLeft = 2;
constexpr int kLineBack = 3;

// The window's only control that takes the focus; neither default nor cancel button.
constexpr ControlRow kButton = {
    ControlKind::kCommandButton, "bu_ok", 60, 15, 12, 3, 3, kDefaultColor, 0, "OK"};

}  // namespace

HelpWindow::HelpWindow(Facility& facility) : facility_(facility), form_("Help", 1, 2, 76, 21) {
  form_.title = "Help";  // never drawn: the window has no title bar
  form_.SetBackColor(3);
  form_.SetForeColor(0);
  std::deque<std::string> names;  // the rows' names point into these, which never move
  std::vector<ControlRow> rows = {kButton};
  for (const Paragraph& paragraph : kParagraphs) {
    int top = paragraph.top;
    for (std::string_view line : paragraph.lines) {
      const int tab_index = static_cast<int>(names.size()) + 1;
      names.push_back("Bezeichnung" + std::to_string(tab_index));
      rows.push_back({ControlKind::kLabel, names.back(), kLineLeft, top++, paragraph.width, 1,
                      kLineBack, paragraph.fore, tab_index, line});
    }
  }
  AddControls(form_, rows);
  SetCloseButton(facility_, form_, "bu_ok");  // Esc closes the window as "OK" does
}

void HelpWindow::Show() { facility_.Execute(form_); }

}  // namespace tintora
