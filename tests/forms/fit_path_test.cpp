// Paths shortened to the cells a line has for them.
#include "forms/fit_path.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace tintora {
namespace {

// A long path keeps its start, the end of its directory and its whole last part; a last part
// too long for that keeps its end.
TEST(FitPathTest, CutsTheDirectoryInTheMiddleAndALongLastPartKeepsItsEnd) {
  const std::string z90 = std::string(90, 'z') + "END";
  const std::string n200 = std::string(200, 'n') + ".tnt";
  const struct {
    std::string path;
    size_t width;
    std::string fitted;
  } kCases[] = {
      {"/home/u/a.tnt", 13, "/home/u/a.tnt"},
      {"/home/user/farben/s.tnt", 16, "/hom...ben/s.tnt"},
      {"/home/user/farben/s.tnt", 17, "/hom...rben/s.tnt"},
      {"/äöü/ßßß/s.tnt", 12, "/ä...ß/s.tnt"},
      // The last part whole as long as "..." fits before it; then the path is cut in its middle.
      {"/a/b/ein-langer-name.tnt", 23, ".../ein-langer-name.tnt"},
      {"/a/b/ein-langer-name.tnt", 22, "/a/b/ein-l...-name.tnt"},
      {"/tmp/" + z90, 63, "/tmp/" + std::string(25, 'z') + "..." + std::string(27, 'z') + "END"},
      {"/srv/" + n200, 69, "/srv/" + std::string(28, 'n') + "..." + std::string(29, 'n') + ".tnt"},
      {"/" + n200, 13, "/nnnn...n.tnt"},
      {"kein-verzeichnis.tnt", 13, "kein-...s.tnt"},
      {"/s.tnt", 5, "/...t"},
      {"/s.tnt", 2, "nt"},
  };
  for (const auto& c : kCases) {
    const std::string fitted = FitPath(c.path, c.width);
    EXPECT_EQ(fitted, c.fitted) << c.path << " in " << c.width;
    EXPECT_LE(Utf8ToU32(fitted).size(), c.width) << c.path;
  }
}

}  // namespace
}  // namespace tintora
