// The registration of the privacy notice's components, its web view's among them.
#include "game/ui/privacy/register_privacy_components.h"

#include "engine/core/registry.h"
#include "game/ui/privacy/privacy_on_show.h"
#include "game/ui/privacy/privacy_xml_ctrl.h"
#include "services/webview/sample_web_view.h"

namespace koma::game {

void RegisterPrivacyComponents(engine::Registry& registry) {
  registry.Register<PrivacyXMLCtrl>("The record of the player's consent to the privacy policy, privacycheck.xml.");
  registry.Register<PrivacyOnShow>(
      "The privacy notice on the title: shown until the policy is accepted, and again through BtnPrivacy.");
  // The web view is a service of the platform's; the notice is its one user.
  registry.Register<services::webview::SampleWebView>(
      "The privacy policy page in the in-app web view over the game window, copied from the game folder.");
}

}  // namespace koma::game
