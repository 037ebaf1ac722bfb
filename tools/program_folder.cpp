// The running executable's folder, from the link the kernel keeps for it.
#include "tools/program_folder.h"

#include <system_error>

namespace koma::tools {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace koma::tools
