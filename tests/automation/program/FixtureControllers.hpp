/*
 * Supplies three controllers that pass data on through the engine rather than to each other: the
 * sign-in form stores the name in the preferences, and the home screen reads it when it starts. In
 * each class declareRefs ties handles to names used in the layout, and start then relies on those
 * handles to attach its listeners. registerFixtureControllers has to run before a scene that uses
 * them is loaded.
 */
#pragma once

// Small controllers for the driver's test layouts (tests/fixtures/layouts): a sign-in form that
// stores the name and a token and moves to the home scene after a timed wait, a home screen that
// greets by the stored name and opens a dialog, and the dialog, which closes itself.

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/InputField.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Text.hpp"

#include <string>

namespace ff::fixtures {

class LoginFixture : public engine::Behaviour {
 public:
  void declareRefs(engine::RefBinder& refs) override {
    refs.bind("loginButton", loginButton_);
    refs.bind("nameField", nameField_);
    refs.bind("status", status_);
  }

 protected:
  void start() override {
    engine::Engine& engine = scene().engine();
    // Tied to the controller's lifetime, so the callback, which uses this, is dropped when the
    // controller goes away.
    engine.applicationResumed().subscribe(lifetime(), [this] {
      status_->setText("Resumed " + std::to_string(++resumes_));
    });
    loginButton_->addListener([this, &engine] {
      // Stored before the move begins, since the home screen reads the name as soon as it starts.
      engine.prefs().setString("user_username", nameField_->text());
      engine.prefs().setString("acces_token_pref", "token-" + nameField_->text());
      engine.prefs().setFloat("MUSIC_VOLUME", 0.5f);
      engine.prefs().setInt("PROFILE_NUMBER_CHARACTER", 3);
      status_->setText("Signing in");
      // Spawned on the lifetime, so a controller destroyed during the wait takes the coroutine
      // with it and moveOn never resumes on a dead object.
      async::spawn(lifetime(), moveOn(engine), "LoginFixture moveOn");
    });
  }

 private:
  async::Task<void> moveOn(engine::Engine& engine) {
    co_await async::delay(1.0);
    engine.scenes().load("HomeScene");
  }

  engine::Handle<engine::Button> loginButton_;
  engine::Handle<engine::InputField> nameField_;
  engine::Handle<engine::Text> status_;
  // Raised before it is shown, so the first resume reads "Resumed 1".
  int resumes_ = 0;
};

class HomeFixture : public engine::Behaviour {
 public:
  void declareRefs(engine::RefBinder& refs) override {
    refs.bind("greeting", greeting_);
    refs.bind("openButton", openButton_);
    refs.bind("dialog", dialog_);
  }

 protected:
  void start() override {
    greeting_->setText("Hello " + scene().engine().prefs().getString("user_username"));
    openButton_->addListener([this] { dialog_->setActive(true); });
  }

 private:
  engine::Handle<engine::Text> greeting_;
  engine::Handle<engine::Button> openButton_;
  engine::Handle<engine::GameObject> dialog_;
};

class DialogFixture : public engine::Behaviour {
 public:
  void declareRefs(engine::RefBinder& refs) override {
    refs.bind("buttonClose", buttonClose_);
    // Optional, so a dialog layout may leave the message out.
    refs.bind("message", message_, engine::Need::Optional);
  }

 protected:
  void start() override {
    // Deactivates the controller's own object, not just the button, so opening it again takes a
    // setActive(true) from outside, as the home screen does.
    buttonClose_->addListener([this] { gameObject().setActive(false); });
  }

 private:
  engine::Handle<engine::Button> buttonClose_;
  engine::Handle<engine::Text> message_;
};

// The strings are the type names by which layouts ask for these controllers. Inline lets several
// sources include this header without defining the function twice.
inline void registerFixtureControllers(engine::ComponentRegistry& registry) {
  registry.add<LoginFixture>("LoginFixture");
  registry.add<HomeFixture>("HomeFixture");
  registry.add<DialogFixture>("DialogFixture");
}

inline std::string fixtureFolder() { return std::string(FF_SOURCE_DIR) + "/tests/fixtures/layouts"; }

}  // namespace ff::fixtures
