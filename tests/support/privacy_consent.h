// The privacy notice's record as a player who has accepted the policy leaves it, for tests of
// the title and of what lies past it: with it in the data folder a run goes straight to the
// title, as every start after the first does.
#pragma once

#include <filesystem>
#include <fstream>

namespace koma::testing {

inline void AcceptPrivacyPolicy(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "privacycheck.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <PrivacyCheck>1</PrivacyCheck>\n</Root>\n";
}

}  // namespace koma::testing
