// The one boundary to the operating system: files, text encodings, the
// program's own path, the Escape key and user-facing error reports.
#pragma once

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

// Encodes `text` as UTF-8 with a byte-order mark, or in the ANSI code page
// (unrepresentable characters become "?").
std::string EncodeText(const Text& text, bool utf8Bom);

// Creates or truncates `path` and writes `bytes` in one go. False on any
// failure; a partly written file may then be left behind.
bool WriteFileBytes(const Text& path, std::string_view bytes);

// Moves `from` over `to` in one step (rename / MoveFileEx replace-existing).
bool ReplaceFile(const Text& from, const Text& to);

bool FileExists(const Text& path);  // a regular file (links followed)
bool RemoveFile(const Text& path);  // false when the deletion reports an error

// Full path of the running program.
Text ProgramPath();

// True while the Escape key is held down (asynchronous key state). Never
// held on systems without one, unless a test says otherwise.
bool EscapeKeyHeld();

// Shows a failure to the user: a message box on Windows, standard error
// elsewhere.
void ReportError(const Text& title, const Text& message);

// Conversions used at the file boundary.
std::string ToUtf8(const Text& text);
Text FromUtf8(std::string_view bytes);           // invalid sequences -> U+FFFD
Text FromUtf16(std::string_view bytes, bool bigEndian);
std::string ToAnsi(const Text& text);            // system ANSI code page ("?" when not representable)
Text FromAnsi(std::string_view bytes);
std::string ToShiftJis(const Text& text);        // code page 932 on every system
Text FromShiftJis(std::string_view bytes);

// Test hooks.
enum class KeyOverride { None, Up, Held };
void SetEscapeKeyForTesting(KeyOverride state);
// While set, WriteFileBytes fails after writing `bytesBeforeFailure` bytes
// (a full disk); a negative value turns the failure off.
void SetWriteFailureForTesting(long bytesBeforeFailure);

}  // namespace platform
}  // namespace k524
