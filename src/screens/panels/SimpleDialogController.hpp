#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "screens/ClickSubscriptions.hpp"

#include <string_view>

namespace ff {

// The base of the error, success and feature dialogs: OK or a tap on the dimmed backdrop hides
// the dialog; its body (the inner image named by the dialog) takes taps so they do nothing.
class SimpleDialogController : public engine::Behaviour {
 public:
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }
  void onPointerClick(const engine::PointerEvent& event) override;

 protected:
  // The name of the dialog's body image ("Error_Dialog_BG").
  virtual std::string_view innerImageName() const = 0;
  void onEnable() override;
  void onDestroy() override;
  void hide();

  engine::Handle<engine::Button> buttonOk_;

 private:
  bool resolved_ = false;
  ClickSubscriptions clicks_;
};

}  // namespace ff
