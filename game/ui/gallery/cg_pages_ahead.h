// CGPagesAhead: the CG viewer's pictures, read from the resource image database and decoded
// ahead for the pages the player may turn to next.
//
// A full CG is a 1920 × 1080 JPEG whose decoding takes longer than a frame; the viewer shows
// one page and knows its neighbours, so their decoding starts on worker threads
// (engine::DecodeAhead) while the page is looked at, and turning to one takes the finished
// pixels. The bytes of the pages asked for are kept (a few hundred kilobytes each); a page
// that is no longer a neighbour gives its decode up, so at most the neighbours' pixels are
// held however long the player pages on. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace koma::game {

class CGPagesAhead {
 public:
  // Reads the encoded picture of a CG by name; nothing when the database has none.
  using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& name)>;

  explicit CGPagesAhead(Reader reader) : reader_(std::move(reader)) {}
  ~CGPagesAhead();
  CGPagesAhead(const CGPagesAhead&) = delete;
  CGPagesAhead& operator=(const CGPagesAhead&) = delete;

  // Decodes the CG `name` into `texture` (its decode ahead when one was started); false, with
  // the texture as it was, when the picture is missing or damaged.
  bool Show(const std::string& name, engine::Texture& texture);
  // Starts decoding these pages ahead; pages decoded ahead before and not named now are given up.
  void Expect(const std::vector<std::string>& names);
  // Gives every decode ahead up (the viewer closed).
  void Forget() { Expect({}); }

  size_t pagesAhead() const { return ahead_.size(); }
  bool IsAhead(const std::string& name) const { return ahead_.contains(name); }

 private:
  engine::ImageBytes Read(const std::string& name);
  static void GiveUp(const engine::ImageBytes& bytes);

  Reader reader_;
  std::map<std::string, engine::ImageBytes> ahead_;  // pages whose decode was started and not taken
};

}  // namespace koma::game
