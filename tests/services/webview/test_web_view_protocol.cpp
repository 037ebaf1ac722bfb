// The web view helper's line protocol: fields survive the trip whatever they hold, and lines
// are split as they arrive in pieces.
#include <gtest/gtest.h>

#include "services/webview/web_view_protocol.h"

namespace koma::services::webview {
namespace {

// Messages go through EncodeMessage and back through DecodeMessage, then lines the decoder must
// refuse are tried, and TakeLines is fed a buffer that grows between calls.
TEST(WebViewProtocol, FieldsComeBackAsTheyWereWhateverTheyHold) {
  const std::vector<Message> cases = {
      {"close", {}},
      {"open", {"file:///data/privacy/policy.html?lang=en", "50", "100", "1820", "780"}},
      {"script", {"a\tb\nc\\d", ""}},
      {"message", {"ua=Mozilla/5.0 (X11; Linux x86_64)"}},
      {"message", {"\\t is not a tab", "trailing backslash \\"}},
  };
  for (const Message& m : cases) {
    const std::string line = EncodeMessage(m);
    // A raw newline inside a field would make TakeLines cut one message in two.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const std::optional<Message> back = DecodeMessage(line);
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->kind, m.kind);
    // Field counts matter too: "close" must give no fields, not one empty one, and "script" must
    // keep its empty last field.
    EXPECT_EQ(back->fields, m.fields) << line;
  }
}

TEST(WebViewProtocol, AnEmptyLineOrADanglingEscapeIsNoMessage) {
  EXPECT_FALSE(DecodeMessage(""));
  // The C++ literal ends in a single backslash, with no character after it to complete the escape.
  EXPECT_FALSE(DecodeMessage("message\tends in \\"));
}

TEST(WebViewProtocol, LinesAreTakenOnlyOnceComplete) {
  std::string buffer = "started\tfile:///a\nloa";
  EXPECT_EQ(TakeLines(buffer), std::vector<std::string>{"started\tfile:///a"});
  EXPECT_EQ(buffer, "loa");
  buffer += "ded\tfile:///a\n\nmess";
  // The kept "loa" joins the new bytes; the second newline yields an empty line, which is
  // returned, not skipped.
  EXPECT_EQ(TakeLines(buffer), (std::vector<std::string>{"loaded\tfile:///a", ""}));
  EXPECT_EQ(buffer, "mess");
}

}  // namespace
}  // namespace koma::services::webview
