// The keys of every terminal description installed on this machine, through the decoder as the
// program sets it up for that terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/event_text.h"
#include "terminal/input_decoder.h"
#include "terminal/terminfo.h"

namespace tintora {
namespace {

using testing::Show;

// The names of the entries in the terminfo directories (one folder per first letter or its
// hex code, as ncurses builds them).
std::set<std::string> InstalledEntries() {
  std::set<std::string> names;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code error;
    for (const auto& letter : std::filesystem::directory_iterator(folder, error)) {
      if (!letter.is_directory()) continue;
      for (const auto& entry : std::filesystem::directory_iterator(letter.path(), error)) {
        names.insert(entry.path().filename().string());
      }
    }
  }
  return names;
}

// Every key of fixed meaning that an entry names decodes to that key; where it names several
// by the same bytes, to one of them.
TEST(EntryKeysTest, EveryInstalledEntrysKeysDecode) {
  int entries = 0;
  for (const std::string& name : InstalledEntries()) {
    const TerminfoEntry entry(name.c_str());
    if (!entry.found()) continue;
    ++entries;
    const std::vector<EntryKey> keys = ReadEntryKeys();
    InputDecoder decoder(keys);
    for (const EntryKey& key : keys) {
      SCOPED_TRACE(name + ": " + ::testing::PrintToString(key.bytes) + " for " + Show(key.key));
      decoder.Feed(key.bytes);
      decoder.Timeout();
      const std::vector<Event> events = decoder.Take();
      const auto* got = events.size() == 1 ? std::get_if<KeyEvent>(&events[0]) : nullptr;
      if (got == nullptr) {
        ADD_FAILURE() << "decoded as " << ::testing::PrintToString(testing::ShowAll(events));
        continue;
      }
      bool named = false;
      for (const EntryKey& same : keys)
        named = named || (same.bytes == key.bytes && same.key == *got);
      EXPECT_TRUE(named) << "decoded as " << Show(*got);
    }
  }
  if (entries == 0) GTEST_SKIP() << "no terminfo entries installed here";
  // The console's Shift+Tab and ansi's Insert are read by the entry alone.
  for (const auto& [term, bytes, key] : {std::tuple{"linux", "\x1b\t", MakeKey(Key::kTab, true)},
                                         std::tuple{"ansi", "\x1b[L", MakeKey(Key::kInsert)}}) {
    SCOPED_TRACE(term);
    const TerminfoEntry entry(term);
    if (!entry.found()) continue;
    InputDecoder decoder(ReadEntryKeys());
    decoder.Feed(bytes);
    EXPECT_EQ(testing::ShowAll(decoder.Take()), std::vector{Show(key)});
  }
}

}  // namespace
}  // namespace tintora
