// UI packages: a package is a folder with one XML file per component (the file's name
// without ".xml" is the component's name) and the pictures its images use (PNG or JPEG,
// named without extension). Adding a package reads and checks every component file once;
// a malformed file is reported with its file and line (on stderr and in errors()), and that
// component cannot be created while the rest of the package works. Components are then
// created by name, with the translation table applied.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/package/package_desc.h"

namespace koma::engine {
class Assets;
class Texture;
}  // namespace koma::engine

namespace koma::toolkit {

class UIToolkit;

class UIPackage {
 public:
  const std::string& name() const { return name_; }
  const std::filesystem::path& folder() const { return folder_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // The description of a component; null when there is no such file.
  const ComponentDesc* Find(std::string_view component) const;
  std::vector<std::string> ComponentNames() const;
  // A picture of the package by name, decoded on first use; null when missing or damaged.
  std::shared_ptr<engine::Texture> Picture(std::string_view picture);

 private:
  friend class UIPackages;
  std::string name_;
  std::filesystem::path folder_;
  std::map<std::string, ComponentDesc, std::less<>> components_;
  std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> pictures_;
  std::vector<std::string> errors_;
};

class UIPackages {
 public:
  explicit UIPackages(UIToolkit& toolkit) : toolkit_(toolkit) {}

  // Reads the package in `folder` (its name is the folder's name), replacing a package of
  // that name. Null with `error` set when the folder does not exist.
  UIPackage* AddPackage(const std::filesystem::path& folder, std::string* error = nullptr);
  // The same for a folder of the game folder, given relative to it ("UI/Main").
  UIPackage* AddPackageAsset(const engine::Assets& assets, std::string_view relativeFolder,
                             std::string* error = nullptr);
  UIPackage* GetPackage(std::string_view packageName) const;
  void RemovePackage(std::string_view packageName);
  void RemoveAllPackages();
  size_t count() const { return packages_.size(); }

  // Creates a component by name; null with the reason in `error` (also on stderr) when the
  // package or component is unknown or its file is malformed.
  std::shared_ptr<UIComponent> CreateObject(std::string_view packageName, std::string_view component,
                                            std::string* error = nullptr);
  // "Component" (in `defaultPackage`), "Package/Component" or "ui://Package/Component".
  std::shared_ptr<UIComponent> CreateFromUrl(std::string_view url, std::string_view defaultPackage,
                                             std::string* error = nullptr);

 private:
  void CheckReferences(UIPackage& package);
  UIToolkit& toolkit_;
  std::map<std::string, std::unique_ptr<UIPackage>, std::less<>> packages_;
};

}  // namespace koma::toolkit
