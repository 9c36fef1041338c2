#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/ClickSubscriptions.hpp"

namespace ff {

class BattleStore;
class ChangeButtonSprite;

// The combat result dialog ("resultDialog"). Each time it opens it shows the last battle result
// the screen kept (all battles before one battle) with the warrior after it: statistics, level,
// experience, name and pictures, the result in its colour and the keys and experience won, and
// then forgets that result, so it is shown once. Restart closes the dialog for another battle;
// the other buttons leave for the home screen, the level map or the next level's notice.
class MatchController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MatchController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void DisplayResult();
  void DisplayOneBatlleResult(const Ref<WarriorModel>& warrior, const BattleOneModel& result);
  void DisplayAllBatlleResult(const Ref<WarriorModel>& warrior, const BattleAllModel& result);
  void OnClickRestartMatch();
  void OnClickBackToHome();
  void OnClickChooseLv();
  void OnClickNextLevel();

 protected:
  void onEnable() override;
  void start() override;
  void onDestroy() override;

 private:
  void showWarrior(const Ref<WarriorModel>& warrior);
  void showGains(const std::string& result, const std::string& key, const std::string& exp);

  BattleStore* battleStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::Text> result_;
  engine::Handle<engine::Text> characterStrength_;
  engine::Handle<engine::Text> characterSpeed_;
  engine::Handle<engine::Text> characterDefense_;
  engine::Handle<engine::Text> characterLevel_;
  engine::Handle<engine::Text> key_;
  engine::Handle<engine::Text> exp_;
  engine::Handle<engine::Text> characterName_;
  engine::Handle<engine::Slider> sliderExp_;
  engine::Handle<engine::Image> characterImage_;
  engine::Handle<engine::Image> characterAvatar_;
  engine::Handle<ChangeButtonSprite> buttonRestartMatch_;
  engine::Handle<ChangeButtonSprite> buttonBackHome_;
  engine::Handle<ChangeButtonSprite> buttonNextLevel_;
  engine::Handle<ChangeButtonSprite> buttonChooseLv_;
  engine::Handle<engine::GameObject> levelUpgrade_;
  engine::Handle<engine::GameObject> dialogError_;
  engine::Handle<engine::GameObject> loading_;

  ClickSubscriptions clicks_;
};

}  // namespace ff
