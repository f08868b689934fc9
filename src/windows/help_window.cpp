#include "windows/help_window.h"

#include <string_view>
#include <vector>

#include "forms/close_button.h"
#include "forms/layout.h"

namespace tintora {

namespace {

struct HelpLine {
  int top;
  std::string_view name;
  int width, fore;
  std::string_view text;
};

// The text, one label per line; every label has Left 2, Height 1 and BackColor 3, and the
// labels' tab indexes follow their numbers.
constexpr HelpLine kLines[] = {
    {1, "Bezeichnung1", 71, 15,
     "Mit  Tintora  können die Farb-Einstellungen von Korvan  bequem geändert"},
    {2, "Bezeichnung2", 71, 15,
     "werden.  Tintora muß im Haupt-Verzeichnis  von Korvan gestartet werden,"},
    {3, "Bezeichnung3", 71, 15,
     "dort erstellt es die Datei TINTORA.CFG, die mit einer Include-Anweisung"},
    {4, "Bezeichnung4", 71, 15, "in das Config-File (KORVANx.CFG) aufgenommen werden muß."},
    {6, "Bezeichnung5", 71, 11,
     "Die Farben werden verändert,  indem der Name des gewünschten Feldes mit"},
    {7, "Bezeichnung6", 71, 11,
     "den Radio-Buttons  rechts ausgewählt  oder das  Feld  direkt angeklickt"},
    {8, "Bezeichnung7", 71, 11,
     "wird und die Vorder- und Hintergrundfarbe mit den beiden Schiebereglern"},
    {9, "Bezeichnung8", 71, 11,
     "eingestellt wird.  Durch Ausführen des Befehls \"Benutzen\" im Pull-Down-"},
    {10, "Bezeichnung9", 71, 11,
     "Menü wird die Include-Datei TINTORA.CFG erstellt,  durch  Ausführen des"},
    {11, "Bezeichnung10", 71, 11,
     "Befehls \"Speichern\" werden  die gewählten  Farben in eine Datei mit dem"},
    {12, "Bezeichnung11", 71, 11, "Suffix *.TNT gesichert."},
    {15, "Bezeichnung12", 52, 0, "Die jeweils neueste Version von Tintora gibt es"},
    {16, "Bezeichnung13", 52, 0, "per Datei-Request (Magic: TINTORA) bei 2:9876/5432"},
    {17, "Bezeichnung14", 52, 0, "oder auf Anfrage per E-Mail an tintora@example.org."},
    {18, "Bezeichnung15", 52, 0, "Fragen und Hinweise bitte an dieselbe Adresse."},
};

constexpr int kLineLeft = 2;
constexpr int kLineBack = 3;

// The window's only control that takes the focus; no default button: Enter presses it as the
// focused one.
constexpr ControlRow kButton = {
    ControlKind::kCommandButton, "bu_ok", 60, 15, 12, 3, 3, kOwnColor, 0, "OK"};

}  // namespace

HelpWindow::HelpWindow(Facility& facility) : facility_(facility), form_("Help", 1, 2, 76, 21) {
  form_.title = "Help";  // never drawn: the window has no title bar
  form_.SetBackColor(3);
  form_.SetForeColor(0);
  std::vector<ControlRow> rows = {kButton};
  int tab_index = 1;
  for (const HelpLine& line : kLines) {
    rows.push_back({.kind = ControlKind::kLabel,
                    .name = line.name,
                    .left = kLineLeft,
                    .top = line.top,
                    .width = line.width,
                    .height = 1,
                    .back = kLineBack,
                    .fore = line.fore,
                    .tab_index = tab_index++,
                    .caption = line.text});
  }
  AddControls(form_, rows);
  // Esc closes the window as "OK" does.
  SetCloseButton(facility_, form_, form_.Get<CommandButton>("bu_ok"));
}

void HelpWindow::Show() { facility_.Execute(form_); }

}  // namespace tintora
