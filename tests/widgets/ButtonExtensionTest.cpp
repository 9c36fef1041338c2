/*
 * Adds two listeners to one button, changing the string in between, and checks that a single
 * invoke hands each handler the text held at its own registration, in the order they were added.
 */
#include "engine/Button.hpp"
#include "widgets/ButtonExtension.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

TEST(ButtonExtensionTest, HandlerGetsTheValueAsItWasWhenTheListenerWasAdded) {
  engine::Button button;
  std::vector<std::string> seen;
  std::string entry = "first";
  ButtonExtension::AddEventListener<std::string>(button, entry, [&](std::string value) { seen.push_back(value); });
  entry = "changed";
  ButtonExtension::AddEventListener<std::string>(button, entry, [&](std::string value) { seen.push_back(value); });
  button.invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "changed"}));
}

}  // namespace
}  // namespace ff
