// The Info window: the program's name and version, what it does, and who made it.
#pragma once

#include <string_view>

#include "forms/facility.h"
#include "forms/form.h"
#include "forms/label.h"
#include "windows/version.h"

namespace tintora {

// The program's name as the Info window shows it before the version (kVersion, made by the build).
inline constexpr std::string_view kInfoNamePrefix = "Tintora v";

class InfoWindow {
 public:
  // Builds the window; the facility loads it (and runs its Load step) on the first Show.
  explicit InfoWindow(Facility& facility);
  InfoWindow(const InfoWindow&) = delete;
  InfoWindow& operator=(const InfoWindow&) = delete;

  Form& form() { return form_; }
  // Shows the window modally: returns when "Okay!" (or Esc) has hidden it again.
  void Show();

 private:
  void Load();

  Facility& facility_;
  Form form_;
  Label* version_ = nullptr;  // bz_version
};

}  // namespace tintora
