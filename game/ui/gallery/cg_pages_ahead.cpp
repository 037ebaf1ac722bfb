// CGPagesAhead: starting, taking and giving up the decodes of the viewer's neighbouring pages.
#include "game/ui/gallery/cg_pages_ahead.h"

#include <algorithm>

#include "engine/render/decode_ahead.h"

namespace koma::game {

CGPagesAhead::~CGPagesAhead() { Forget(); }

engine::ImageBytes CGPagesAhead::Read(const std::string& name) {
  std::optional<std::vector<uint8_t>> bytes = reader_ ? reader_(name) : std::nullopt;
  if (!bytes || bytes->empty()) return nullptr;
  return std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
}

// The decode table holds a decode until someone takes it: taking it here lets its pixels go.
void CGPagesAhead::GiveUp(const engine::ImageBytes& bytes) {
  if (bytes) engine::DecodeAhead::Process().Take(bytes->data(), bytes->size());
}

bool CGPagesAhead::Show(const std::string& name, engine::Texture& texture) {
  engine::ImageBytes bytes;
  if (auto found = ahead_.find(name); found != ahead_.end()) {
    bytes = std::move(found->second);
    ahead_.erase(found);
  } else {
    bytes = Read(name);
  }
  return bytes && texture.LoadImage(bytes);
}

void CGPagesAhead::Expect(const std::vector<std::string>& names) {
  for (auto it = ahead_.begin(); it != ahead_.end();) {
    if (std::find(names.begin(), names.end(), it->first) != names.end()) {
      ++it;
      continue;
    }
    GiveUp(it->second);
    it = ahead_.erase(it);
  }
  for (const std::string& name : names) {
    if (ahead_.contains(name)) continue;
    engine::ImageBytes bytes = Read(name);
    if (!bytes) continue;
    engine::DecodeAhead::Process().Start(bytes);
    ahead_.emplace(name, std::move(bytes));
  }
}

}  // namespace koma::game
