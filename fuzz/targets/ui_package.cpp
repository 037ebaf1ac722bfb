// Fuzz target: a UI package's component file and a translation table of any content.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolkit/package/package_desc.h"
#include "toolkit/package/translation_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  koma::toolkit::ComponentDesc desc = koma::toolkit::ParseComponentText(xml, "Fuzz.xml", "Fuzz");
  (void)desc;
  koma::toolkit::TranslationTable table;
  std::string error;
  if (!table.LoadFromXml(xml, &error) && error.empty()) std::abort();  // a refusal always says why
  return 0;
}
