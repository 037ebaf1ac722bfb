// PrivacyXMLCtrl: reading, changing and writing privacycheck.xml.
#include "game/ui/privacy/privacy_xml_ctrl.h"

#include <filesystem>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/engine.h"

namespace koma::game {
namespace {

// Keeps an XML document in memory as the working copy of a small record on disk. Awake settles the
// path and fills the document, so it has to run before a value is read or saved. Reading and
// updating both find their element through FirstNamed and so agree on which one counts. A changed
// value stays in memory until SaveAllValue or the quit writes the whole document.
constexpr const char* kRootName = "Root";
constexpr const char* kConsentName = "PrivacyCheck";
// A record is a few dozen bytes; anything far larger is not one.
constexpr uint64_t kMaxRecordBytes = 64 * 1024;

pugi::xpath_node FirstNamed(const pugi::xml_document& document, const std::string& name) {
  try {
    return document.select_node(("//" + name).c_str());
  } catch (const pugi::xpath_exception&) {
    return {};  // a name that is no XML name matches nothing
  }
}

}  // namespace

void PrivacyXMLCtrl::Awake() {
  xmlFilePath = engine().paths().persistentDataPath.string() + "/" + kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(xmlFilePath, ec)) {
    CreateXML();
    SaveXML(globalXml);
    return;
  }
  const auto bytes = engine::ReadFileBytes(xmlFilePath, kMaxRecordBytes);
  const bool read = bytes && globalXml.load_buffer(bytes->data(), bytes->size());
  // The checks run in order: no bytes means no parsing, and a failed parse skips the lookup.
  // CreateXML clears whatever a broken file left behind, and nothing is written here.
  if (!read || !FirstNamed(globalXml, kConsentName)) CreateXML();
}

void PrivacyXMLCtrl::OnApplicationQuit() { SaveAllValue(); }

// The path is left out: reports of two data folders are to compare equal.
void PrivacyXMLCtrl::ReportState(engine::FieldVisitor& v) {
  // The visitor gets a local copy, so the report cannot change the document.
  std::string consent = LoadNodeValue(kConsentName);
  v.Field("PrivacyCheck", consent);
}

std::string PrivacyXMLCtrl::LoadNodeValue(const std::string& title) const { return LoadNodeFromXML(title); }

void PrivacyXMLCtrl::UpdateNodeValue(const std::string& title, const std::string& value) {
  if (!UpdateNodeToXML(title, value)) AddNodeToXML(globalXml, title, value);
}

bool PrivacyXMLCtrl::SaveAllValue() { return SaveXML(globalXml); }

void PrivacyXMLCtrl::CreateXML() {
  // The reset drops all earlier nodes, so a node handle taken before this call must not be used
  // after it.
  globalXml.reset();
  pugi::xml_node declaration = globalXml.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  globalXml.append_child(kRootName);
  AddNodeToXML(globalXml, kConsentName, "0");
}

void PrivacyXMLCtrl::AddNodeToXML(pugi::xml_document& document, const std::string& name, const std::string& value) {
  // document_element skips the declaration and gives the root element, whatever its name; a root
  // is added only when there is none.
  pugi::xml_node root = document.document_element();
  if (!root) root = document.append_child(kRootName);
  root.append_child(name.c_str()).text().set(value.c_str());
}

bool PrivacyXMLCtrl::UpdateNodeToXML(const std::string& title, const std::string& value) {
  pugi::xml_node node = FirstNamed(globalXml, title).node();
  if (!node) return false;
  node.text().set(value.c_str());
  return true;
}

std::string PrivacyXMLCtrl::LoadNodeFromXML(const std::string& title) const {
  // A null node passes through text() and get() as an empty string, so a missing name needs no
  // check.
  return FirstNamed(globalXml, title).node().text().get();
}

bool PrivacyXMLCtrl::SaveXML(const pugi::xml_document& document) {
  std::ostringstream text;
  // pugixml's default parsing drops the declaration of a loaded file, and save then writes one
  // itself.
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  if (engine::WriteFileAtomically(xmlFilePath, text.str())) return true;
  engine().log.Write("PrivacyCheck not written: " + xmlFilePath);
  return false;
}

}  // namespace koma::game
