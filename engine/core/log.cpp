// The log's sinks: the console for warnings (every line when verbose), an appended file, and
// listeners.
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace koma::engine {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::OpenFile(const std::filesystem::path& file, std::uintmax_t rotateAt) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size >= rotateAt) {
    std::filesystem::path kept = file;
    kept += ".1";
    std::filesystem::rename(file, kept, ec);  // a failed rotation only lets the log grow on
  }
  // Non-blocking and of regular files only: a FIFO in its place would stall the start until
  // something read it, and a device would take the lines away.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    ::close(fd);
    return false;
  }
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

void Log::Append(std::string_view line, bool warning) {
  if (toStderr_ && (warning || verbose_)) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // a crash keeps every line written before it
  }
  for (auto& listener : listeners_) listener(line);
}

}  // namespace koma::engine
