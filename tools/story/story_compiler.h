// The story source compiler: reads story files (the format of docs/story-format.md) into the
// rows of the story script database. It rejects only what the database cannot hold or what
// cannot be read: bad syntax, unknown tables or columns, values of the wrong kind, two rows of a
// table for one cut, undefined or repeated labels. Every error found is reported with its file
// and line; a story with errors is not to be written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/story/story_model.h"

namespace koma::tools {

struct SourceFile {
  std::string name;  // as shown in messages
  std::string text;
};

struct CompileResult {
  Story story;
  std::vector<Diagnostic> errors;
};

// Compiles files in order; a file named "X.<lang>.story" is the parallel text of "X.story"
// for one language (zhs, zht, en, jp) and must come with it.
CompileResult CompileStory(const std::vector<SourceFile>& files);

// The story files of `paths`: files as given, folders searched for "*.story" files (sorted by
// path). Unreadable paths are reported in `errors`.
std::vector<SourceFile> ReadSources(const std::vector<std::filesystem::path>& paths, std::vector<Diagnostic>& errors);

inline constexpr const char* kStoryExtension = ".story";

}  // namespace koma::tools
