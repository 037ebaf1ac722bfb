// Places in a maker's source file and the one form of the errors that point at them.
//
// Every error a maker can cause in a file we read (scene files, UI packages, translations,
// game.ini, input scripts, story sources, JSON assets) names its place the same way:
//   "file:line:column: message"  when the column is known,
//   "file:line: message"         when only the line is,
//   "file: message"              when the fault belongs to the whole file,
//   "message"                    when there is no file (text parsed from memory).
// Editors and CI logs turn these places into links, so nothing builds them by hand.
//
// How errors travel back to the caller:
//   - a call that succeeds or fails returns bool (or a null pointer) and puts the message in an
//     out-parameter: `std::string& error` when every caller must hear why, `std::string* error
//     = nullptr` when a caller may not care;
//   - a loader that builds an owned object returns a result struct whose `error` field holds the
//     message when the object is missing (SceneLoadResult, ComponentDesc, CompileResult);
//   - a value that may be absent for a reason the caller states itself is a std::optional;
//   - exceptions only unwind from deep inside a reader (JsonFormatError of the JSON helpers,
//     the package parser's fault, an input script line's fault); the reader's entry point
//     catches them and answers in one of the forms above, so its callers never see one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace koma::engine {

struct SourcePos {
  std::string file;  // as the maker named it; empty for text parsed from memory
  int line = 0;      // from 1; 0 when the fault belongs to the whole file
  int column = 0;    // from 1; 0 when only the line is known
};

// "file", "file:line" or "file:line:column" (nothing without a file), for messages that point
// at a second place.
std::string FormatSourcePos(const SourcePos& pos);
// The place, ": " and the message; the message alone when there is no file.
std::string FormatSourceError(const SourcePos& pos, std::string_view message);

// Line (from 1) of a byte offset into `text`; an offset outside the text is taken as its nearest
// end, so a parser's rough offset (or none, -1) still names a line.
int LineAt(std::string_view text, std::ptrdiff_t offset);
// Line and column (both from 1, the column counted in bytes) of a byte offset into `text`.
SourcePos PosAt(std::string file, std::string_view text, std::ptrdiff_t offset);

}  // namespace koma::engine
