// Text files: a file's start read raw, and writes that replace a file only when complete.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tintora {

// The file's first bytes, at most `limit`, raw (line ends included), up to a byte 26 (which
// ends the file and is not given); fewer where the file ends sooner. A failure throws the
// FileError that ErrorFromErrno gives; something that is not a regular file is error 75. The
// path is walked as path_walk.h says.
std::string ReadStart(const std::string& path, size_t limit);

// Called between the steps of a save where set, so that a test can stop a save at each of them;
// never set in the program.
inline void (*g_save_step_hook)() = nullptr;

// A file opened for output: the bytes are kept until Close, which puts them in place. The path
// is walked as path_walk.h says. What it promises, each with the test that pins it
// (TextFileTest in tests/unit/text_file_test.cpp, FileSystemFaults in
// tests/app/filesystem_faults_test.cpp):
// - Nothing changes before Close, and an unclosed writer leaves nothing behind
//   (WriteIsByteForByteAndReplacesALongerFile, UnclosedWriterDiscardsEverything).
// - The target is replaced by a temporary file beside it, renamed over it once written and
//   synced; a failed write leaves the old file as it was (WriteFailingMidwayKeepsTheOldFile,
//   FileSystemFaults.FullDisk, LongestNameStillTakesATemporaryFile).
// - A reader finds the old file or a new one whole, also while two saves race on one name: the
//   way a file is replaced is decided on the file itself, opened once
//   (TwoSavesRacingOnOneNameNeverShowATornFile).
// - A replacement keeps the old file's owner, group, permission bits, ACL and extended
//   attributes (ReplacementKeepsPermissionBitsAndOwner, SaveKeepsTheAclAndTheExtendedAttributes);
//   a new file gets what `touch` gives one (NewFileGetsTheUmask, NewFileIsMadeAsTouchMakesIt).
// - A target the user may not write, or that is not a regular file, is refused (FaultTable,
//   PermissionsOfAnOrdinaryUser, FileSystemFaults.ReadOnlyFileSystem and UserWithoutRights).
// - Where a rename would not keep all of that, would split a file of several names, where the
//   directory takes no new file or the target refuses the rename, the target is rewritten in
//   place (HardLinksAndSharedFilesAreWrittenInPlace, PermissionsOfAnOrdinaryUser,
//   FileSystemFaults.FileThatCannotBeRenamedOverIsWrittenInPlace): its old bytes are written
//   back when anything fails, and only where they could not be is the error's file_damaged() set
//   (InPlaceWriteThatFailsGivesTheOldBytesBack, FileSystemFaults.SyncFailsWithAnIoError and
//   FileSizeLimitIsAFullDisk); memory holds only the old bytes that the new ones cover and a
//   short tail (InPlaceRewriteOfAHugeFileNeedsLittleMemory). One that may not be read is refused,
//   and so is a new file whose rename is refused: whatever came under its name meanwhile is not
//   written into (ANewFileIsNotWrittenIntoAFileThatAnotherUserPutUnderItsName).
// - From Open to the end of Close the signals that end the program are held back, and a crash
//   meanwhile removes the temporary file or writes the old bytes and length back: no way out
//   leaves a temporary file or a half-written target
//   (ASignalAtAnyStepOfASaveLeavesTheOldFileOrTheNewOneWhole,
//   FileSystemFaults.EndingSignalDuringASaveLeavesNoTemporaryFile). A save that a crash could not
//   undo is refused before it begins (SaveIsRefusedWhereACrashCouldNotUndoIt).
// One save at a time: the crash handler knows of one.
class TextFileWriter {
 public:
  TextFileWriter();
  ~TextFileWriter();  // an unclosed writer discards what it holds
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Checks the target and prepares the temporary file; throws FileError.
  void Open(const std::string& path);
  void Print(std::string_view bytes);      // byte for byte
  void PrintLine(std::string_view bytes);  // followed by CR LF
  // Writes everything out and commits it; throws FileError, after which the old file is
  // unchanged and the writer is closed. Only where a rewrite in place could not give the old
  // bytes back is the error's file_damaged() set.
  void Close();

  bool is_open() const { return save_ != nullptr; }

 private:
  struct Save;  // the target and the way it is replaced
  void Discard() noexcept;

  std::unique_ptr<Save> save_;  // from Open to the end of Close
  std::string buffer_;
};

}  // namespace tintora
