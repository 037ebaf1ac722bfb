// Loading packages, checking references between their components, creating components.
#include "toolkit/package/ui_packages.h"

#include <cstdio>
#include <functional>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/source_error.h"
#include "engine/render/texture.h"
#include "toolkit/package/ui_factory.h"

namespace koma::toolkit {
namespace {

// A component name as a file name: no folders, no "..".
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name != "..";
}

}  // namespace

// A malformed component is returned too, so a caller must look at its error before using the
// description.
const ComponentDesc* UIPackage::Find(std::string_view component) const {
  auto it = components_.find(component);
  return it == components_.end() ? nullptr : &it->second;
}

std::vector<std::string> UIPackage::ComponentNames() const {
  std::vector<std::string> names;
  for (auto& [n, d] : components_) names.push_back(n);
  return names;
}

// Looks in the cache, then tries the extensions in turn. The first file that exists decides: if
// logo.png is damaged, logo.jpg is not tried. A failure is cached as null as well, so each bad
// name is searched for and reported once.
std::shared_ptr<engine::Texture> UIPackage::Picture(std::string_view picture) {
  auto it = pictures_.find(picture);
  if (it != pictures_.end()) return it->second;
  std::shared_ptr<engine::Texture> texture;
  if (IsPlainName(picture)) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
      const auto file = folder_ / (std::string(picture) + ext);
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) continue;
      static constexpr uint64_t kMaxPictureBytes = uint64_t{64} << 20;
      std::string why = "lies outside the package's folder";
      auto bytes =
          engine::LiesInside(folder_, file) ? engine::ReadFileBytes(file, kMaxPictureBytes, &why) : std::nullopt;
      if (!bytes) {
        std::fprintf(stderr, "koma: UI package \"%s\": picture %s %s\n", name_.c_str(), file.c_str(), why.c_str());
        break;
      }
      auto t = std::make_shared<engine::Texture>();
      std::string error;
      if (t->LoadImage(*bytes, &error)) texture = t;
      else
        std::fprintf(stderr, "koma: UI package \"%s\": picture %s: %s\n", name_.c_str(), file.c_str(), error.c_str());
      break;
    }
  }
  if (!texture)
    std::fprintf(stderr, "koma: UI package \"%s\": no picture \"%.*s\"\n", name_.c_str(),
                 static_cast<int>(picture.size()), picture.data());
  pictures_.emplace(std::string(picture), texture);
  return texture;
}

UIPackage* UIPackages::AddPackage(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (error) *error = "UI package folder \"" + folder.string() + "\" not found";
    return nullptr;
  }
  auto package = std::make_unique<UIPackage>();
  package->name_ = folder.filename().string();
  // A path with a trailing slash, such as "UI/Main/", has an empty filename, so the name comes
  // from the parent path: Main.
  if (package->name_.empty()) package->name_ = folder.parent_path().filename().string();
  package->folder_ = folder;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".xml" && engine::LiesInside(folder, entry.path()))
      files.push_back(entry.path());
  // directory_iterator promises no order; sorting makes the files be read in the same order each
  // time.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    ComponentDesc desc = ParseComponentFile(file, file.stem().string());
    package->components_.emplace(desc.name, std::move(desc));
  }
  // Only now is the full set of names known, as a file may refer to one read after it. The errors
  // are gathered below, so that those set here are included.
  CheckReferences(*package);
  for (auto& [n, desc] : package->components_)
    if (!desc.error.empty()) package->errors_.push_back(desc.error);
  for (const std::string& e : package->errors_) std::fprintf(stderr, "koma: UI package: %s\n", e.c_str());
  UIPackage* raw = package.get();
  // A package already held under this name is destroyed here, so pointers to it and to its
  // descriptions end; its textures live on while others share them.
  packages_[raw->name_] = std::move(package);
  return raw;
}

UIPackage* UIPackages::AddPackageAsset(const engine::Assets& assets, std::string_view relativeFolder,
                                       std::string* error) {
  const std::filesystem::path rel(relativeFolder);
  bool confined = !rel.empty() && rel.is_relative();
  // Refuses ".." anywhere, even in "UI/../UI/Main", which would end up inside.
  for (const auto& part : rel) confined = confined && part != "..";
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(assets.root(), ec);
  const auto folder = std::filesystem::weakly_canonical(assets.root() / rel, ec);
  // The canonical paths have links resolved. They are compared part by part, and mismatch reaching
  // root.end() means that root is a full prefix: for root /game, /game/UI passes and /game2 does
  // not.
  const auto inside = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
  if (!confined || !inside) {
    if (error) *error = "UI package folder \"" + std::string(relativeFolder) + "\" is not inside the game folder";
    return nullptr;
  }
  return AddPackage(assets.root() / rel, error);
}

void UIPackages::CheckReferences(UIPackage& package) {
  auto& components = package.components_;
  // A reference "Package/Component" is checked when it is made; names of this package now.
  for (auto& [n, desc] : components) {
    // A component keeps its first error: a parse error is not replaced, and the loop below stops
    // at the first unknown name.
    if (!desc.error.empty()) continue;
    for (auto& [line, ref] : desc.references) {
      if (ref.find('/') != std::string::npos) continue;
      if (!components.count(ref)) {
        desc.error = engine::FormatSourceError({desc.file.string(), line},
                                               "no component \"" + ref + "\" in package \"" + package.name_ + "\"");
        break;
      }
    }
  }
  // A component that contains itself, directly or through others, could never be made.
  std::set<std::string> done, onPath;
  // Depth-first walk: onPath holds the chain now being followed, done the components walked
  // without meeting a cycle. If A holds B and B holds A, visit(A) calls visit(B), which meets A on
  // the path and gets false; B is marked, then A, so neither can be made.
  std::function<bool(ComponentDesc&)> visit = [&](ComponentDesc& d) -> bool {
    if (done.count(d.name)) return true;
    if (onPath.count(d.name)) return false;
    onPath.insert(d.name);
    for (auto& [line, ref] : d.references) {
      auto it = components.find(ref);
      // References that name a package are not found here, so a cycle through them is stopped only
      // by the factory's nesting limit.
      if (it == components.end()) continue;
      if (!visit(it->second)) {
        if (d.error.empty())
          d.error = engine::FormatSourceError({d.file.string(), line},
                                              "component \"" + ref + "\" contains \"" + d.name + "\" again (a cycle)");
        onPath.erase(d.name);
        return false;
      }
    }
    onPath.erase(d.name);
    done.insert(d.name);
    return true;
  };
  for (auto& [n, desc] : components) visit(desc);
}

UIPackage* UIPackages::GetPackage(std::string_view packageName) const {
  auto it = packages_.find(packageName);
  return it == packages_.end() ? nullptr : it->second.get();
}

void UIPackages::RemovePackage(std::string_view packageName) {
  auto it = packages_.find(packageName);
  // Erased by iterator, since map::erase accepts a string_view key only from C++23.
  if (it != packages_.end()) packages_.erase(it);
}

void UIPackages::RemoveAllPackages() { packages_.clear(); }

std::shared_ptr<UIComponent> UIPackages::CreateObject(std::string_view packageName, std::string_view component,
                                                      std::string* error) {
  std::string why;
  std::shared_ptr<UIComponent> made;
  UIPackage* package = GetPackage(packageName);
  if (!package) why = "no UI package \"" + std::string(packageName) + "\" is loaded";
  else made = CreateComponent(toolkit_, *package, component, why);
  if (!made) {
    std::fprintf(stderr, "koma: %s\n", why.c_str());
    // Written only on failure; on success the caller's string stays as it was.
    if (error) *error = why;
  }
  return made;
}

std::shared_ptr<UIComponent> UIPackages::CreateFromUrl(std::string_view url, std::string_view defaultPackage,
                                                       std::string* error) {
  if (url.substr(0, 5) == "ui://") url.remove_prefix(5);
  const size_t slash = url.find('/');
  if (slash == std::string_view::npos) return CreateObject(defaultPackage, url, error);
  return CreateObject(url.substr(0, slash), url.substr(slash + 1), error);
}

}  // namespace koma::toolkit
