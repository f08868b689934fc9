#include "terminal/curses_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace tintora {
namespace {

// The module's file name, and its folder relative to the installed program's folder.
constexpr char kCursesModule[] = TINTORA_CURSES_MODULE;
constexpr char kCursesModuleFolder[] = TINTORA_CURSES_MODULE_FOLDER;

// The folder of the running program, with a slash at its end: as the kernel knows it, or where
// /proc is not mounted, the path the program was started by (the working folder is still the
// one of the start).
std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr || realpath(started, path) == nullptr) return std::string();
    length = static_cast<ssize_t>(std::strlen(path));
  }
  const std::string program(path, static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

// Only the user or root can have put it there and changed it: owned by one of them, writable by
// no one else, in a folder where no one else can replace it.
bool Trusted(const struct stat& file, const struct stat& folder) {
  const uid_t user = geteuid();
  const bool owned = file.st_uid == user || file.st_uid == 0;
  const bool replaceable = (folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0;
  return S_ISREG(file.st_mode) && owned && (file.st_mode & S_IWOTH) == 0 && !replaceable;
}

// The module opened at `folder`, or null. It is loaded through the descriptor that was checked,
// so that nothing can be swapped in between.
void* OpenModule(const std::string& folder) {
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return nullptr;
  const int fd = openat(folder_fd, kCursesModule, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat file {};
  struct stat place {};
  void* module = nullptr;
  if (fd >= 0 && fstat(fd, &file) == 0 && fstat(folder_fd, &place) == 0 && Trusted(file, place)) {
    module = dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (fd >= 0) close(fd);
  close(folder_fd);
  return module;
}

}  // namespace

std::unique_ptr<Display> LoadCursesDisplay(const char* term, bool utf8, ColorMode colors,
                                           std::string& error) {
  const std::string folder = ProgramFolder();
  void* module = folder.empty() ? nullptr : OpenModule(folder);
  if (module == nullptr && !folder.empty()) module = OpenModule(folder + kCursesModuleFolder);
  if (module == nullptr) {
    error = std::string("tintora: das Modul ") + kCursesModule +
            ", das auf diesem Terminal zeichnet, fehlt oder könnte von einem anderen Benutzer "
            "stammen.";
    return nullptr;
  }
  // Stays loaded to the end: the display's code is the module's.
  const auto create = reinterpret_cast<CreateCursesDisplay>(dlsym(module, kCreateCursesDisplay));
  return std::unique_ptr<Display>(create != nullptr ? create(term, utf8, colors) : nullptr);
}

}  // namespace tintora
