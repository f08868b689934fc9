#include "forms/file_dialog.h"

#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/utf8.h"
#include "forms/command_button.h"
#include "forms/fit_path.h"
#include "forms/label.h"
#include "forms/layout.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/text_box.h"
#include "system/dir_listing.h"
#include "system/long_paths.h"

namespace tintora {

namespace {

enum class Purpose { kOpen, kSave };

constexpr char kNameCaption[] = "Datei&name:";

constexpr ControlKind kLabel = ControlKind::kLabel;
constexpr ControlKind kList = ControlKind::kListBox;
constexpr ControlKind kButton = ControlKind::kCommandButton;
constexpr int kForm = kFormColor;

// A text or list box drawn with a border.
constexpr ControlRow Bordered(ControlRow row) {
  row.border = true;
  return row;
}

// The dialog's layout: the name box across the top, the file list on the left, the directory
// and drive lists on the right of it, the buttons at the right edge. Everything takes the
// dialog's colors, the buttons only its background.
constexpr ControlRow kControls[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption
    {kLabel, "name_label", 2, 1, 10, 1, kForm, kForm, 0, kNameCaption},
    Bordered({ControlKind::kTextBox, "name_box", 2, 2, 48, 3, kForm, kForm, 0}),
    {kLabel, "directory_line", 2, 5, 63, 1, kForm, kForm},  // between the buttons, across
    {kLabel, "files_label", 2, 6, 23, 1, kForm, kForm, 0, "Dateien"},
    Bordered({kList, "file_list", 2, 7, 23, 12, kForm, kForm, 1}),
    {kLabel, "directories_label", 27, 6, 23, 1, kForm, kForm, 0, "Verzeichnisse"},
    Bordered({kList, "directory_list", 27, 7, 23, 7, kForm, kForm, 2}),
    {kLabel, "drives_label", 27, 14, 23, 1, kForm, kForm, 0, "Laufwerke"},
    Bordered({kList, "drive_list", 27, 15, 23, 4, kForm, kForm, 3}),
    {kButton, "ok", 52, 2, 13, 3, kForm, kOwnColor, 4, "OK"},
    {kButton, "cancel", 52, 6, 13, 3, kForm, kOwnColor, 5, "Abbrechen"},
};
constexpr int kClientWidth = 67;
constexpr int kClientHeight = 20;

// How the dialog's Execute ends.
enum DialogResult : int { kTaken = 1, kCancelled = 2 };

constexpr char kOutOfMemory[] = "Nicht genügend Speicher.  Kann Dialog nicht laden.";

// The lists of a large directory are freed when the dialog closes; the allocator keeps freed
// memory for the process unless told to return it to the system.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

class FileDialog {
 public:
  FileDialog(Facility& facility, Purpose purpose, const std::string& title,
             const std::string& pattern)
      : facility_(facility),
        purpose_(purpose),
        title_(!title.empty()              ? title
               : purpose == Purpose::kOpen ? "Öffnen"
                                           : "Speichern als"),
        pattern_(pattern.empty() ? "*.*" : pattern) {}

  // Builds the form and fills it; lack of memory is thrown, a directory that cannot be listed
  // is kept for Run to report, other errors are passed over.
  void SetUp(const std::string& file_name, const std::string& directory, int fore, int back);
  // Shows the dialog, with the error of its first listing over it, until a file is taken or the
  // user cancels.
  std::optional<ChosenFile> Run();

 private:
  // The steps of SetUp.
  void MakeForm(int fore, int back);
  void TakeControls();
  void WireHandlers();
  void FillDrives();
  // Lists the first directory; where that fails, the lists show only "..".
  void StartIn(const std::string& directory);
  // The directory line's text for `directory`.
  std::string DirectoryLine(const std::string& directory) const;
  // Takes on `directory` and its listing, whose line is shown already.
  void Show(std::string directory, DirectoryListing listing) noexcept;
  // Lists the directory with the pattern and takes both on; shows the error and keeps the old
  // state when the directory cannot be read. True on success.
  bool ChangeTo(std::string directory, std::string pattern);
  void ChangeToChosen(const ListBox& list);
  // Runs a step of the user's: running out of memory in it is shown, and the dialog stays.
  void Answering(const std::function<void()>& step);
  void ShowError(int number);
  void Ok();
  void Take(const std::string& directory, const std::string& name);

  Facility& facility_;
  Purpose purpose_;
  std::string title_;
  std::string pattern_;
  std::string directory_;  // absolute; the lists show it
  std::unique_ptr<Form> form_;
  TextBox* name_box_ = nullptr;
  Label* directory_line_ = nullptr;
  ListBox* files_ = nullptr;
  ListBox* directories_ = nullptr;
  ListBox* drives_ = nullptr;
  CommandButton* ok_ = nullptr;
  ChosenFile taken_;
  int unlisted_ = 0;  // why the first directory could not be listed, or 0
};

void FileDialog::SetUp(const std::string& file_name, const std::string& directory, int fore,
                       int back) {
  MakeForm(fore, back);
  AddControls(*form_, kControls);
  TakeControls();
  WireHandlers();
  FillDrives();
  StartIn(directory);
  name_box_->SetText(UpperCase(file_name));
}

void FileDialog::MakeForm(int fore, int back) {
  const int width = kClientWidth;
  const int height = kClientHeight + 1;  // and the title bar
  // Centered across the screen, two rows above the vertical middle, above the last row.
  const int left = (Screen::kCols - width) / 2;
  const int top = std::clamp((Screen::kRows - height) / 2 - 2, 0, kLastShownRow + 1 - height);
  form_ = std::make_unique<Form>("FileDialog", left, top, width, height);
  form_->title_bar = true;
  form_->title = title_;
  // Colors outside 0-15 are passed over: the dialog keeps its own.
  if (IsColorNumber(fore)) form_->SetForeColor(fore);
  if (IsColorNumber(back)) form_->SetBackColor(back);
}

void FileDialog::TakeControls() {
  name_box_ = &form_->Get<TextBox>("name_box");
  directory_line_ = &form_->Get<Label>("directory_line");
  files_ = &form_->Get<ListBox>("file_list");
  directories_ = &form_->Get<ListBox>("directory_list");
  drives_ = &form_->Get<ListBox>("drive_list");
  ok_ = &form_->Get<CommandButton>("ok");
  CommandButton& cancel = form_->Get<CommandButton>("cancel");
  form_->Get<Label>("name_label")
      .SetAccessLetterColor(facility_.ScreenColor(kColorMenuAccessLetter));
  form_->SetDefaultButton(ok_);
  form_->SetCancelButton(&cancel);
  cancel.modal_result = kCancelled;
}

void FileDialog::WireHandlers() {
  files_->on_change = [this] {
    const int at = files_->Highlight();
    if (at >= 0) name_box_->SetText(files_->Items()[at]);
  };
  files_->on_choose = [this] { Answering([this] { Ok(); }); };
  directories_->on_choose = [this] { Answering([this] { ChangeToChosen(*directories_); }); };
  drives_->on_choose = [this] { Answering([this] { ChangeToChosen(*drives_); }); };
  ok_->on_click = [this] { Answering([this] { Ok(); }); };
  form_->on_key = [this](const KeyEvent& key) {
    // Alt and the access letter of "Datei&name:" go to the name box.
    if (key.alt && !key.ctrl && key.key == Key::kChar &&
        LowerCase(key.ch) == AccessLetter(kNameCaption)) {
      form_->SetFocus(name_box_);
      name_box_->SelectAll();
      return true;
    }
    return false;
  };
}

void FileDialog::FillDrives() {
  std::vector<std::string> drives = {"/"};
  const std::string home = HomeDirectory();
  if (!home.empty() && home != "/") drives.push_back(home);
  drives_->SetItems(drives);
}

void FileDialog::StartIn(const std::string& directory) {
  const std::string current = CurrentDirectory();
  std::string start =
      directory.empty() ? current : ResolvePath(current.empty() ? "/" : current, directory);
  if (start.empty()) {  // the current one is gone
    const std::string home = HomeDirectory();
    start = !home.empty() ? home : "/";
  }
  DirectoryListing listing;
  try {
    listing = ListDirectory(start, pattern_);
  } catch (const FileError& e) {
    listing = UnreadableListing(start);
    unlisted_ = e.number();  // said when the dialog shows; the user may go elsewhere
  }
  directory_line_->SetCaption(DirectoryLine(start));
  Show(std::move(start), std::move(listing));
}

std::string FileDialog::DirectoryLine(const std::string& directory) const {
  // Cut in the middle where it must: the start of the path and the last folder stay.
  return FitPath(U32ToUtf8(CellText(directory)), directory_line_->width());
}

static_assert(std::is_nothrow_move_constructible_v<NameList> &&
              std::is_nothrow_move_assignable_v<NameList>);

void FileDialog::Show(std::string directory, DirectoryListing listing) noexcept {
  directory_ = std::move(directory);
  files_->SetItems(std::move(listing.files));
  directories_->SetItems(std::move(listing.directories));
  // The drive that holds the directory is marked: the longest drive that is a part of its path.
  int drive = -1;
  size_t longest = 0;
  const NameList& drives = drives_->Items();
  for (int i = 0; i < static_cast<int>(drives.size()); ++i) {
    const std::string_view d = drives[i];
    const bool holds = d == "/" || directory_ == d ||
                       (directory_.compare(0, d.size(), d) == 0 && directory_[d.size()] == '/');
    if (holds && d.size() >= longest) {
      drive = i;
      longest = d.size();
    }
  }
  drives_->SetHighlight(drive);
}

bool FileDialog::ChangeTo(std::string directory, std::string pattern) {
  // What can fail comes first: the listing and the line are made in locals, then the name box
  // and the directory line take their texts, each in full or not at all (where the line fails,
  // the name box alone shows the new pattern). The rest are moves, which cannot fail.
  int error = 0;
  try {
    DirectoryListing listing = ListDirectory(directory, pattern);
    std::string line = DirectoryLine(directory);
    name_box_->SetText(pattern);
    directory_line_->SetCaption(std::move(line));
    pattern_ = std::move(pattern);
    Show(std::move(directory), std::move(listing));
  } catch (const FileError& e) {
    error = e.number();
  } catch (const std::bad_alloc&) {
    error = kErrOutOfMemory;
  }
  if (error != 0) {
    ShowError(error);  // outside the handler: the message box runs a loop of its own
    return false;
  }
  name_box_->SelectAll();
  return true;
}

void FileDialog::ChangeToChosen(const ListBox& list) {
  const int at = list.Highlight();
  if (at < 0) return;
  ChangeTo(ResolvePath(directory_, std::string(list.Items()[at])), pattern_);
}

void FileDialog::Answering(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    ShowError(kErrOutOfMemory);
  }
}

void FileDialog::ShowError(int number) { MessageBox(facility_, ErrorText(number), 0, title_); }

void FileDialog::Ok() {
  // Blanks around the name are no part of it; a name of blanks only is none.
  const std::string typed = name_box_->Text();
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const std::string name = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
  if (HasWildcards(name)) {
    // A pattern, perhaps with a directory before it: list that directory by it.
    const size_t slash = name.rfind('/');
    const std::string where = slash == std::string::npos
                                  ? directory_
                                  : ResolvePath(directory_, name.substr(0, slash + 1));
    if (!ChangeTo(where, name.substr(slash == std::string::npos ? 0 : slash + 1))) {
      name_box_->SelectAll();
    }
    return;
  }
  const std::string path = ResolvePath(directory_, name);
  struct stat st;
  const int err = StatPath(path, st);
  const bool found = err == 0;
  if (found && S_ISDIR(st.st_mode)) {
    if (!ChangeTo(path, pattern_)) name_box_->SelectAll();
    return;
  }
  const std::string parent = ParentDirectory(path);
  struct stat parent_st;
  const int parent_stat = StatPath(parent, parent_st);
  const int parent_err =
      parent_stat != 0 ? parent_stat : (S_ISDIR(parent_st.st_mode) ? 0 : ENOTDIR);
  int error = 0;
  if (name.back() == '/') {  // named as a directory, but none
    error = found ? kErrPathNotFound : ErrorFromErrno(err);
  } else if (parent_err != 0) {
    error = ErrorFromErrno(parent_err);
  } else if (purpose_ == Purpose::kOpen && !found) {
    error = ErrorFromErrno(err, Missing::kFile);
  }
  if (error != 0) {
    ShowError(error);
    name_box_->SelectAll();
    return;
  }
  Take(parent, LastComponent(path));
}

void FileDialog::Take(const std::string& directory, const std::string& name) {
  taken_ = ChosenFile{name, directory};
  form_->EndModal(kTaken);
}

std::optional<ChosenFile> FileDialog::Run() {
  if (unlisted_ != 0) {
    // Said over the dialog, as a failed change of directory is.
    facility_.Show(*form_);
    ShowError(std::exchange(unlisted_, 0));
  }
  if (facility_.Execute(*form_) != kTaken) return std::nullopt;
  return std::move(taken_);
}

std::optional<ChosenFile> AskFile(Purpose purpose, Facility& facility, const std::string& file_name,
                                  const std::string& directory, const std::string& pattern,
                                  const std::string& title, int fore, int back) {
  std::unique_ptr<FileDialog> dialog;
  try {
    dialog = std::make_unique<FileDialog>(facility, purpose, title, pattern);
    dialog->SetUp(file_name, directory, fore, back);
  } catch (const std::bad_alloc&) {
    dialog.reset();
    MessageBox(facility, kOutOfMemory, 0, "Fehler");
    return std::nullopt;
  }
  std::optional<ChosenFile> chosen = dialog->Run();
  dialog.reset();
  GiveBackFreedMemory();
  return chosen;
}

}  // namespace

std::optional<ChosenFile> AskOpenFile(Facility& facility, const std::string& file_name,
                                      const std::string& directory, const std::string& pattern,
                                      const std::string& title, int fore, int back, int /*flags*/) {
  return AskFile(Purpose::kOpen, facility, file_name, directory, pattern, title, fore, back);
}

std::optional<ChosenFile> AskSaveFile(Facility& facility, const std::string& file_name,
                                      const std::string& directory, const std::string& pattern,
                                      const std::string& title, int fore, int back, int /*flags*/) {
  return AskFile(Purpose::kSave, facility, file_name, directory, pattern, title, fore, back);
}

}  // namespace tintora
