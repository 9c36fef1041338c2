#pragma once

#include "reactive/Observable.hpp"
#include "reactive/StateBase.hpp"

#include <optional>
#include <string>

namespace ff::reactive {

// The common properties, one mixin each, so that no state object spells them out by hand:
//   struct LandHarvestOneState : reactive::State<props::Loading, props::Success, props::Message> {
//     using State::State;
//     Observable<std::optional<int>> id{this};
//   };
namespace props {

struct StateName {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<std::string> StateName;
  };
};
struct Success {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<std::optional<bool>> Success;
  };
};
// The plain-bool outcome of the few objects that have no "no outcome yet" value.
struct PlainSuccess {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<bool> Success;
  };
};
struct Loading {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<bool> Loading;
  };
};
struct Message {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<std::string> Message;
  };
};
// The one object that spells its message property in lower case.
struct LowerMessage {
  struct Field {
    explicit Field(StateBase* owner);
    Observable<std::string> message;
  };
};

}  // namespace props

template <class... Props>
struct State : StateBase, Props::Field... {
  explicit State(reactive::Lifetime& lifetime)
      : StateBase(lifetime), Props::Field(static_cast<StateBase*>(this))... {}
};

}  // namespace ff::reactive

namespace ff::reactive::props {

inline StateName::Field::Field(StateBase* owner) : StateName(owner, "") {}
inline Success::Field::Field(StateBase* owner) : Success(owner) {}
inline PlainSuccess::Field::Field(StateBase* owner) : Success(owner, false) {}
inline Loading::Field::Field(StateBase* owner) : Loading(owner, false) {}
inline Message::Field::Field(StateBase* owner) : Message(owner, "") {}
inline LowerMessage::Field::Field(StateBase* owner) : message(owner, "") {}

}  // namespace ff::reactive::props
