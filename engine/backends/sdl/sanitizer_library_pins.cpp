// Pins the loaded shared libraries in sanitized builds (see the header).
#include "engine/backends/sdl/sanitizer_library_pins.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace koma::engine::sdl {

void PinLoadedLibrariesForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
  // RTLD_NOLOAD only takes another reference to a library already loaded; RTLD_NODELETE makes
  // the dynamic linker keep it mapped when its other users close it.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace koma::engine::sdl
