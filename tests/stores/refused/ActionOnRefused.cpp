// Must not compile: action::on() refuses a state object whose outcome or message it cannot write
// the common way. FF_REFUSED_CASE picks the object; the test checks the compiler's message.
#include "reactive/State.hpp"
#include "stores/Action.hpp"

namespace props = ff::reactive::props;

#if FF_REFUSED_CASE == 1
struct Refused : ff::reactive::State<props::PlainSuccess, props::Loading, props::Message> {
  using State::State;
};
#else
struct Refused : ff::reactive::State<props::Success, props::Loading, props::LowerMessage> {
  using State::State;
};
#endif

void build(Refused& state) { (void)ff::action::on(state); }
