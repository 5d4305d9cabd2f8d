#pragma once
// ConsentScript: the consent dialog. It asks once whether the player consents
// to personalised adverts; the answer is stored ("ConsentAccepted": 1 yes,
// 2 no), the dialog never shows again, and every later start hands the stored
// answer to the ads facade.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace busway {

class ConsentScript : public Component {
 public:
  static constexpr int kUnanswered = 0;
  static constexpr int kConsents = 1;
  static constexpr int kDeclines = 2;

  // ---- configuration ---------------------------------------------------------
  std::string TermConditionsLink = "https://busway.example/terms";
  std::string PrivacyPolicyLink = "https://busway.example/privacy-policy";
  // What the scene does once the player has answered, after the dialog has
  // closed and before Yes asks for its banner: scene 0 starts its services
  // here, so the banner finds them.
  std::function<void()> onAnswered;

  // At the scene's wake-up, so an answered dialog is never drawn.
  void Awake() override;

  void Yes();
  void No();
  void InitilizedSDKs(bool consent);
  void openPrivacyPolicy();
  void openTermPolicy();

 private:
  void Answered();
};

}  // namespace busway
