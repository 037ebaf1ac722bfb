// A prepared CG collection for the gallery's tests and benchmark, written into a copy of the
// demo game and its data folder before the title starts: the story's CG catalogue (in the
// game folder's gamedata.db) replaced by groups of the given page counts, named
// "ev_<group><page>" with pages a, b, c, …; the CGs unlocked in a given order (userinfo.db);
// a full picture per CG in the game folder's rsinfo.db and a preview per CG in the game folder
// ("image/CG/prev/prev_<name>"), each of its own colour (PageColor), so a test tells by a
// pixel which page a texture shows.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/data/data_service.h"
#include "game/data/player/player_queries.h"
#include "game/data/story/resource_records.h"
#include "game/data/story/story_queries.h"
#include "game/data/table_queries.h"
#include "tests/support/png_file.h"

namespace koma::game::testing {

// What a prepared gallery holds.
struct GallerySetup {
  std::vector<int> pagesPerGroup;     // the catalogue: group g has pagesPerGroup[g] pages
  std::vector<std::string> unlocked;  // CG names in the order they are unlocked
  engine::IntSize picture{1920, 1080};
  engine::IntSize preview{480, 270};
  bool writePictures = true;  // false: the catalogue and collection alone (pictures put by the caller)
};

inline std::string CGName(int group, char page) { return "ev_" + std::to_string(group) + page; }

// The colour of a CG's pictures: its group and page spread over the channels.
inline engine::Color PageColor(const std::string& name) {
  const int group = std::stoi(name.substr(3, name.size() - 4));
  const int page = name.back() - 'a';
  return {float(40 + (group * 53) % 200) / 255, float(60 + page * 45) / 255, float(200 - (group * 31) % 150) / 255, 1};
}

inline std::vector<uint8_t> PlainPng(engine::Color color, engine::IntSize size) {
  std::vector<uint8_t> rgba(size_t(size.width) * size_t(size.height) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = uint8_t(color.r * 255 + 0.5f);
    rgba[i + 1] = uint8_t(color.g * 255 + 0.5f);
    rgba[i + 2] = uint8_t(color.b * 255 + 0.5f);
    rgba[i + 3] = 255;
  }
  return koma::testing::PngBytes(rgba, size.width, size.height);
}

// Whether the texture's middle pixel is the colour of the CG `name` (within rounding).
inline bool Shows(const engine::Texture* texture, const std::string& name) {
  if (!texture || texture->width() == 0) return false;
  const engine::Color got = texture->GetPixel(texture->width() / 2, texture->height() / 2);
  const engine::Color want = PageColor(name);
  const auto near = [](float a, float b) { return a - b < 0.02f && b - a < 0.02f; };
  return near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b);
}

// A packaged database of the game folder (gamedata.db, rsinfo.db) changed as an update of the
// game would change it: `change` runs on a copy opened in a scratch folder, and the copy then
// replaces the packaged file, so that the game's own copy is made afresh from it.
inline void ChangePackaged(const std::filesystem::path& game, const std::string& key, const std::string& name,
                           const std::function<void(DataService&)>& change) {
  const std::filesystem::path scratch = game / ".gallery-scratch";
  {
    DataServiceSetup setup;
    setup.persistentDataPath = scratch;
    setup.gameFolder = game;
    setup.keyText = key;
    DataService ds(setup, name);
    change(ds);
  }
  std::filesystem::copy_file(scratch / name, game / name, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(scratch);
}

// Writes the prepared gallery for the game folder `game` and the data folder `data`, whose
// databases are keyed with `key`.
inline void PrepareGallery(const std::filesystem::path& game, const std::filesystem::path& data, const std::string& key,
                           const GallerySetup& gallery) {
  std::vector<std::string> catalogue;
  for (size_t g = 0; g < gallery.pagesPerGroup.size(); ++g)
    for (int p = 0; p < gallery.pagesPerGroup[g]; ++p) catalogue.push_back(CGName(int(g), char('a' + p)));
  ChangePackaged(game, key, "gamedata.db", [&](DataService& story) {
    story.story().CreateCGNDB();
    story.connection().InTransaction([&] {
      story.connection().Execute("delete from CGNumInfo");
      for (const std::string& name : catalogue) story.story().UpdateCGNInfo(name);
    });
  });
  std::filesystem::create_directories(data);
  {
    DataServiceSetup setup;
    setup.persistentDataPath = data;
    setup.gameFolder = game;
    setup.keyText = key;
    DataService records(setup, "userinfo.db");
    records.player().CreateCGCDB();
    records.connection().InTransaction([&] {
      for (const std::string& name : gallery.unlocked) records.player().UpdateCGCInfo(name);
    });
  }
  if (!gallery.writePictures) return;
  std::filesystem::remove_all(game / "image" / "CG" / "prev");
  std::filesystem::create_directories(game / "image" / "CG" / "prev");
  ChangePackaged(game, key, "rsinfo.db", [&](DataService& pictures) {
    const TableQueries tables(pictures.connection());
    pictures.connection().InTransaction([&] {
      pictures.connection().Execute("delete from RsCGInfo");
      for (const std::string& name : catalogue) {
        const std::vector<uint8_t> png = PlainPng(PageColor(name), gallery.picture);
        tables.Write(RsCGInfo{0, name, gallery.picture.width, gallery.picture.height, png}, false);
        const std::vector<uint8_t> preview = PlainPng(PageColor(name), gallery.preview);
        engine::WriteFileAtomically(game / "image" / "CG" / "prev" / ("prev_" + name + ".png"),
                                    std::string_view(reinterpret_cast<const char*>(preview.data()), preview.size()));
      }
    });
  });
}

}  // namespace koma::game::testing
