// SourceWatch: notices, for `koma play --watch`, that the story sources (story/) or the picture
// sources (pictures/) of a game folder have changed, subfolders included.
//
// It compares the size and modification time of every file with what it saw before, looking at
// most once per kInterval of wall-clock time however often it is asked, so a fast headless run
// does not make it spin. A change is given once two looks in a row agree on it: an editor that
// saves in several steps (a temporary file, a rename, a second write) is seen done, not halfway.
// Only files inside the game folder count: links are not followed out of it, and a folder with
// more than `maxFiles` files (kMaxFiles unless said) is watched for its first ones only
// (`truncated()` tells). A look over thousands of files takes milliseconds, so a player keeps
// it off its main thread; one thread at a time. It reads the folder, never writes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace koma::tools {

// Which sources changed.
struct SourceChange {
  bool story = false;
  bool pictures = false;
  bool any() const { return story || pictures; }
};

class SourceWatch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{200};
  static constexpr size_t kMaxFiles = 10000;

  // Takes the sources as they are now as the ones already built.
  explicit SourceWatch(std::filesystem::path gameFolder, size_t maxFiles = kMaxFiles);

  // The sources that have changed since the last change given and then stayed as they are for
  // one look; nothing changed when it is not yet time to look (`now` is the wall clock).
  SourceChange Poll(Clock::time_point now);

  // A source folder held more files than are watched.
  bool truncated() const { return truncated_; }

 private:
  // Size and modification time of each file, by its path.
  struct FileStamp {
    uintmax_t size = 0;
    int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
  };
  using Stamps = std::map<std::string, FileStamp>;
  struct Look {
    Stamps story, pictures;
    bool operator==(const Look&) const = default;
  };

  Look LookNow();
  Stamps StampsUnder(const std::filesystem::path& folder, size_t& budget);

  std::filesystem::path gameFolder_;
  size_t maxFiles_;
  Look built_;  // the sources of the last change given
  Look last_;   // what the last look saw
  Clock::time_point nextLook_{};
  bool truncated_ = false;
};

}  // namespace koma::tools
