// The one boundary to the operating system: files, text encodings, the
// program's own path, the Escape key and user-facing error reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace k524 {

// Domain text: UTF-16 code units on every platform.
using Text = std::u16string;

namespace platform {

enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

// Whole-file text loading. The byte-order mark picks the encoding (EF BB BF
// UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE), else the ANSI code page. The mark
// is not part of `text`. Undecodable bytes become U+FFFD. False when the file
// cannot be opened or read; `text` is then empty.
bool LoadTextFile(const Text& path, Text& text, TextEncoding& encoding);

// The decoding half of LoadTextFile: picks the encoding from the mark and
// decodes the rest.
Text DecodeText(std::string_view bytes, TextEncoding& encoding);

// Whole-file bytes. False when the file cannot be opened or read; `bytes` is
// then empty.
bool ReadFileBytes(const Text& path, std::string& bytes);

// Encodes `text` as UTF-8 with a byte-order mark, or in the ANSI code page
// (unrepresentable characters become "?").
std::string EncodeText(const Text& text, bool utf8Bom);

// Creates or truncates `path` and writes `bytes` in one go. False on any
// failure; a partly written file may then be left behind.
bool WriteFileBytes(const Text& path, std::string_view bytes);

// The same in pieces, for contents too large to build in memory first.
// Write appends a piece; Close ends the file and says whether every piece
// reached it (errors the system reports only at closing included). After a
// failure further writes are refused. The destructor closes a file still
// open. A partly written file may be left behind, as with WriteFileBytes.
class FileWriter {
 public:
  enum class Open { CreateOrTruncate, ExistingInPlace, CreateNew };
  // CreateOrTruncate: creates the file or empties it. ExistingInPlace: opens
  // an existing file for writing from its start without creating it or
  // cutting it short (see EndHere). CreateNew: creates a file that did not
  // exist; fails on any existing name, a link included.
  explicit FileWriter(const Text& path, Open how = Open::CreateOrTruncate);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool ok() const { return ok_; }
  bool Write(std::string_view bytes);
  // Cuts the file off after the bytes written so far.
  bool EndHere();
  // Shortens the file to its first `length` bytes when it is longer;
  // writing goes on where it was.
  bool CutTo(long long length);
  // Gives the file the access permissions of the file `other` (on POSIX its
  // mode bits; elsewhere ReplaceFile keeps them). True when `other` does not
  // exist.
  bool TakePermissionsOf(const Text& other);
  bool Close();

 private:
  bool WriteNative(const char* data, std::size_t size);
  bool EndHereNative();
  bool CutToNative(long long length);
  bool CloseNative();

  std::intptr_t handle_ = -1;  // file descriptor or HANDLE; -1 when closed
  bool ok_ = false;
  long long written_ = 0;  // for the write-failure test hook
};

// Moves `from` over `to` in one step: `to` is at every moment either the
// old or the new file (rename; on Windows MoveFileEx replacing and writing
// through, the replaced file's attributes given to the new one first).
bool ReplaceFile(const Text& from, const Text& to);

// A new file beside `path` named "<name>.<random>.tmp", created with
// FileWriter::Open::CreateNew: a name no other process can predict or have
// planted, never an existing file or a link. `name` receives its path. The
// writer is not ok() when the folder takes no new file.
std::unique_ptr<FileWriter> CreateTempFileBeside(const Text& path, Text& name);

// Writes `bytes` over the existing file `path` without creating a file, in
// an order whose every stage is harmless when the program is killed: a
// longer old content is first cut to the new length (the file is never
// longer than the new content), then the new bytes go out in one write from
// the start. False when the file cannot be opened or written.
bool WriteInPlace(const Text& path, std::string_view bytes);

// Saves `bytes` as the file `path`; a failure keeps the previous content.
// The rule: write a new temporary file (CreateTempFileBeside) beside the
// file, with the file's permissions, and move it over the file in one step
// (ReplaceFile). A symbolic link is followed: the file it leads to is
// replaced and the link stays. Only when the folder takes no new file but
// the file itself can be written is the content written in place
// (WriteInPlace); should that fail, the previous content is written back.
bool SaveFileKeepingOld(const Text& path, std::string_view bytes);

// The file a path finally leads to, links followed; the path itself when it
// is no link or leads nowhere.
Text FinalPath(const Text& path);

bool FileExists(const Text& path);  // a regular file (links followed)
bool RemoveFile(const Text& path);  // false when the deletion reports an error

// Full path of the running program, empty when it cannot be found. On
// POSIX systems it is the path the program was started by (given to exec, or
// `argv0` when that names a path), joined to the current directory when
// relative, without following a symbolic link at its end: started through
// a link, the program works in the link's folder. Only when neither is known
// does it take the system's record of the program file (/proc/self/exe).
Text ProgramPath(const char* argv0 = nullptr);

// True while the Escape key is held down (asynchronous key state). Never
// held on systems without one, unless a test says otherwise.
bool EscapeKeyHeld();

// Shows a failure to the user: a message box on Windows (no owner window:
// the window layer shows its own, owned by the visible window), one line on
// standard error elsewhere.
void ReportError(const Text& title, const Text& message);

// Conversions used at the file boundary. Decoding never stops early: each
// undecodable sequence (a truncated one at the end included) becomes one
// U+FFFD. Encoding to a code page writes "?" for each character it cannot
// represent exactly (a surrogate pair is one character; no best-fit
// look-alikes). A lone surrogate becomes U+FFFD in UTF-8 and "?" in a code
// page. In the double-byte code pages a lead byte whose follower is below
// 0x40 is undecodable alone, so a broken lead byte never swallows a line end
// or a blank; otherwise the pair is undecodable together.
std::string ToUtf8(const Text& text);
Text FromUtf8(std::string_view bytes);
Text FromUtf16(std::string_view bytes, bool bigEndian);  // an odd last byte -> U+FFFD
std::string ToAnsi(const Text& text);  // system ANSI code page (CP932 off Windows)
Text FromAnsi(std::string_view bytes);
std::string ToShiftJis(const Text& text);  // code page 932 on every system
Text FromShiftJis(std::string_view bytes);

// Test hooks.
enum class KeyOverride { None, Up, Held };
void SetEscapeKeyForTesting(KeyOverride state);
// While set, WriteFileBytes and each FileWriter behave as on a disk with
// room for only `bytesBeforeFailure` bytes: a longer content is written up
// to that many bytes and the write fails. A negative value turns the failure
// off.
void SetWriteFailureForTesting(long bytesBeforeFailure);
// While set, reading a file whose name (the last part of its path) is
// `fileName` fails: as on an I/O error (ReadFileBytes returns false) or as
// when memory runs out (std::bad_alloc). An empty name turns it off.
enum class ReadFailure { IoError, OutOfMemory };
void SetReadFailureForTesting(const Text& fileName, ReadFailure kind = ReadFailure::IoError);
// While set, no new file can be created (as in a folder without write
// permission); existing files can still be opened and written.
void SetCreateRefusedForTesting(bool refused);

}  // namespace platform
}  // namespace k524
