// PrivacyXMLCtrl: the record of the player's consent to the privacy policy, the XML file
// "privacycheck.xml" in the persistent data directory:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Root><PrivacyCheck>0</PrivacyCheck></Root>
//
// with "0" for not accepted and "1" for accepted. A value is the text of the first element of its
// name anywhere below the root ("//" and the name).
//
// When the component is created the file is read; when there is none, a new one with "0" is
// written at once. A file that cannot be read, or that lacks "PrivacyCheck", counts as not
// accepted: the document in memory is then a new one, and the file is rewritten whole at the
// next save. Every write goes through a temporary file that is flushed and renamed over the
// record, so a crash midway leaves the old record or the new one. The document is also saved
// when the application quits.
//
// It sits on the title's object tagged "PrivacyShow", beside SampleWebView. Main thread only.
#pragma once

#include <pugixml.hpp>
#include <string>

#include "engine/core/component.h"

namespace koma::game {

class PrivacyXMLCtrl : public engine::Component {
  KOMA_COMPONENT(PrivacyXMLCtrl)

 public:
  static constexpr const char* kFileName = "privacycheck.xml";

  pugi::xml_document globalXml;
  std::string xmlFilePath;

  void Awake() override;
  void OnApplicationQuit() override;
  void ReportState(engine::FieldVisitor& v) override;

  // The text of the first element named `title`; empty when there is none.
  std::string LoadNodeValue(const std::string& title) const;
  // Sets that element's text in memory, adding it under the root when there is none.
  void UpdateNodeValue(const std::string& title, const std::string& value);
  // Writes the document to the file; false (and a log line) when it cannot be written.
  bool SaveAllValue();

 private:
  void CreateXML();
  static void AddNodeToXML(pugi::xml_document& document, const std::string& name, const std::string& value);
  bool UpdateNodeToXML(const std::string& title, const std::string& value);
  std::string LoadNodeFromXML(const std::string& title) const;
  bool SaveXML(const pugi::xml_document& document);
};

}  // namespace koma::game
