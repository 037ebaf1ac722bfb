// Making components from a package's descriptions: elements, controllers (on their designed
// pages), gears (applied for those pages), transitions and translated texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace koma::toolkit {

class UIComponent;
class UIPackage;
class UIToolkit;

// Null with the reason in `error` when the component is unknown or cannot be made.
std::shared_ptr<UIComponent> CreateComponent(UIToolkit& toolkit, UIPackage& package, std::string_view component,
                                             std::string& error);

}  // namespace koma::toolkit
