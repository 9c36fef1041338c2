/*
 * Keeps one MQTT connection over which the server sends player commands, manages player logins and
 * follows who is online. start() has to run first: until then client_ is null, and publish() and
 * administer() return without sending. The role set-up in start(), grantLogin() and revokeLogin()
 * go through administer(), which publishes a batch of commands and blocks until onMessage() files
 * the matching answer in replies_. onMessage() also keeps the online_ set that isOnline() reads.
 * It runs on the client library's thread, so each of the two containers has its own mutex.
 */
#include "push/MqttPush.hpp"

#include "accounts/Tokens.hpp"
#include "log/Log.hpp"
#include "push/DynSecReply.hpp"
#include "push/PushMessage.hpp"

#include "json/Encode.hpp"

#include <fmt/format.h>

#include <stdexcept>
#include <thread>

namespace ff::server {

namespace {

constexpr const char* kControlTopic = "$CONTROL/dynamic-security/v1";
constexpr const char* kResponseTopic = "$CONTROL/dynamic-security/v1/response";
constexpr const char* kStateTopics = "users/+/state";
constexpr const char* kServerRole = "farmfight-server-push";
constexpr const char* kAdminRole = "admin";
constexpr auto kAdminWait = std::chrono::seconds(5);

std::string userRole(const std::string& username) { return "farmfight-user-" + username; }

}  // namespace

// One entry of the "commands" array. The callers fill it by position, so a change in the order of
// the fields must be carried into each initialiser; swapping the two flags would still compile.
struct MqttPush::Command {
  std::string name;
  std::vector<std::pair<std::string, std::string>> texts;  // member name and text value
  std::string roleName;                                      // for "roles": [{"rolename": ...}]
  bool allow = false;
  // Decides whether "allow" is written at all, so that commands without such a member do not send
  // a false.
  bool hasAllow = false;
};

// Only stores the settings; the connection is made in start().
MqttPush::MqttPush(std::string host, int port, BrokerCredentials admin)
    : host_(std::move(host)), port_(port), admin_(std::move(admin)) {}

MqttPush::~MqttPush() {
  if (!client_) return;
  try {
    // The wait is bounded so that a silent broker delays shutdown by two seconds at most.
    if (client_->is_connected()) client_->disconnect()->wait_for(std::chrono::seconds(2));
  } catch (const mqtt::exception&) {
    // Shutting down anyway.
  }
}

// Blocks through three stages: connect, subscribe, then obtain the publish right. The order
// matters, because administer() can only see an answer once the response topic is subscribed.
void MqttPush::start(std::chrono::milliseconds wait) {
  const std::string uri = fmt::format("tcp://{}:{}", host_, port_);
  client_ = std::make_unique<mqtt::async_client>(uri, "farmfight-server-" + Tokens::generate().substr(0, 12),
                                                 mqtt::create_options(MQTTVERSION_5));
  // Both handlers are set before connect(), so the first connection and its first messages already
  // reach them.
  client_->set_message_callback([this](mqtt::const_message_ptr message) { onMessage(std::move(message)); });
  // After a reconnect the subscriptions must be made again (clean start).
  client_->set_connected_handler([this](const std::string&) {
    try {
      client_->subscribe(kResponseTopic, 1);
      client_->subscribe(kStateTopics, 0);
    } catch (const mqtt::exception& e) {
      ff::log::warnf("push: cannot subscribe after connecting: {}", e.what());
    }
  });
  auto options = mqtt::connect_options_builder()
                     .mqtt_version(MQTTVERSION_5)
                     .clean_start(true)
                     .user_name(admin_.username)
                     .password(admin_.password)
                     .automatic_reconnect(std::chrono::seconds(1), std::chrono::seconds(10))
                     .connect_timeout(std::chrono::seconds(3))
                     .finalize();
  // The deadline is checked only after a failed attempt, so at least one attempt is made even with
  // a wait of zero. An attempt can take three seconds, so the call may outlast `wait`: with a wait
  // of one second and no answer, it throws after about three.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::string lastError = "no answer";
  while (true) {
    try {
      // With automatic reconnect a failed first attempt may never complete its token, so the wait
      // is bounded.
      if (client_->connect(options)->wait_for(std::chrono::seconds(3)) && client_->is_connected()) break;
      lastError = "no answer";
    } catch (const mqtt::exception& e) {
      lastError = e.what();
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::runtime_error(fmt::format("cannot reach the MQTT broker at {}:{} as {}: {}", host_, port_,
                                           admin_.username, lastError));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The connected handler has already asked for these topics, but it does not wait. Subscribing
  // again and waiting here gives the broker time to confirm before the first command goes out;
  // otherwise its answer could be missed and look like a time-out.
  client_->subscribe(kResponseTopic, 1)->wait_for(kAdminWait);
  client_->subscribe(kStateTopics, 0)->wait_for(kAdminWait);

  // The admin role that start-broker.sh made may not publish to player topics; adding that right
  // to the role keeps this connection. A broker set up another way may lack the role "admin": then
  // a role of our own is given to our login, which makes the broker drop this connection once (it
  // re-reads the rights of a changed login) and lose the answer; after the reconnect the same
  // commands change nothing and are answered.
  auto granted = administer({{"addRoleACL",
                                    {{"rolename", kAdminRole}, {"acltype", "publishClientSend"}, {"topic", "users/+/general"}},
                                    "",
                                    true,
                                    true}},
                             std::chrono::milliseconds(1500));
  // On a later start the right is already there, and the broker reports that as an error; it
  // counts as success here.
  bool ready = granted && granted->size() == 1 &&
               ((*granted)[0].empty() || (*granted)[0].find("already exists") != std::string::npos);
  // The order counts: the role has to exist before it can receive a right or be given to the
  // login.
  const std::vector<Command> setup{
      {"createRole", {{"rolename", kServerRole}}, "", false, false},
      {"addRoleACL", {{"rolename", kServerRole}, {"acltype", "publishClientSend"}, {"topic", "users/+/general"}},
       "", true, true},
      {"addClientRole", {{"username", admin_.username}, {"rolename", kServerRole}}, "", false, false},
  };
  // An answer is enough to finish, whatever its error texts, since a repeated attempt may find the
  // role already made. Without one, the loop waits up to ten seconds for the automatic reconnect
  // before it sends the batch again.
  for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
    ready = administer(setup, std::chrono::milliseconds(1500)).has_value();
    const auto reconnectBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready && !client_->is_connected() && std::chrono::steady_clock::now() < reconnectBy) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  if (!ready) throw std::runtime_error("the MQTT broker does not answer dynamic-security commands");
  ff::log::infof("push: connected to the MQTT broker at {}:{}", host_, port_);
}

// message.data.data is left empty, so the client receives "data": "" beside the method.
std::string MqttPush::commandMessage(std::string_view method) {
  PushMessage message;
  message.pattern = "users/general";
  message.data.method = std::string(method);
  return ff::json::encode(message);
}

// Does not wait for delivery, and a failure is only logged, so the caller's work goes on without
// the push. The message has quality of service 1 and is not retained: the broker keeps no copy for
// later subscribers.
void MqttPush::publish(const std::string& username, std::string_view method) {
  if (!client_) return;
  try {
    auto message = mqtt::make_message(fmt::format("users/{}/general", username), commandMessage(method), 1, false);
    client_->publish(message);
  } catch (const mqtt::exception& e) {
    ff::log::warnf("push: cannot send {} to {}: {}", method, username, e.what());
  }
}

bool MqttPush::grantLogin(const std::string& username, const std::string& password) {
  const std::string role = userRole(username);
  // createClient fails for a known player; setClientPassword, addClientRole and enableClient then
  // bring the existing login up to date, so one message serves both cases.
  auto replies = administer({
      {"createRole", {{"rolename", role}}, "", false, false},
      {"addRoleACL", {{"rolename", role}, {"acltype", "subscribeLiteral"}, {"topic", "users/" + username + "/general"}},
       "", true, true},
      {"addRoleACL", {{"rolename", role}, {"acltype", "publishClientSend"}, {"topic", "users/" + username + "/state"}},
       "", true, true},
      {"addRoleACL", {{"rolename", role}, {"acltype", "publishClientSend"}, {"topic", "system/call"}}, "", true, true},
      {"createClient", {{"username", username}, {"password", password}}, role, false, false},
      {"setClientPassword", {{"username", username}, {"password", password}}, "", false, false},
      {"addClientRole", {{"username", username}, {"rolename", role}}, "", false, false},
      {"enableClient", {{"username", username}}, "", false, false},
  });
  // The replies are read by position, so a short list cannot be trusted to hold the slot tested
  // next.
  if (!replies || replies->size() != 8) {
    ff::log::errorf("push: the broker did not confirm the login of {}", username);
    return false;
  }
  // Slot 5 answers setClientPassword, the command that succeeds for new and known players alike
  // once createClient has run. The other slots may hold harmless errors, such as a role that
  // already exists, and are not examined.
  if (!(*replies)[5].empty()) {
    ff::log::errorf("push: the broker refused the login of {}: {}", username, (*replies)[5]);
    return false;
  }
  return true;
}

// The login stays in place and gets a freshly generated password that is stored nowhere here; the
// next grantLogin() sets a usable one again.
void MqttPush::revokeLogin(const std::string& username) {
  auto replies = administer({{"setClientPassword", {{"username", username}, {"password", Tokens::generate()}}, "",
                              false, false}});
  if (!replies) ff::log::warnf("push: the broker did not confirm the sign-out of {}", username);
}

bool MqttPush::isOnline(const std::string& username) const {
  std::lock_guard lock(onlineMutex_);
  return online_.count(username) != 0;
}

// Must not be called from onMessage() or the connected handler: the answer arrives on that same
// thread, so the wait could only time out.
std::optional<std::vector<std::string>> MqttPush::administer(const std::vector<Command>& commands,
                                                             std::chrono::milliseconds wait) {
  if (!client_) return std::nullopt;
  std::string correlation;
  {
    // The counter is raised under the lock so that concurrent callers get different correlations
    // and cannot take each other's answers.
    std::lock_guard lock(repliesMutex_);
    correlation = fmt::format("ff-{}", ++nextCorrelation_);
  }
  ff::json::Writer w;
  w.beginObject().key("commands").beginArray();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& command = commands[i];
    w.beginObject().key("command").string(command.name);
    for (const auto& [name, value] : command.texts) w.key(name).string(value);
    if (command.hasAllow) w.key("allow").boolean(command.allow);
    if (!command.roleName.empty()) {
      w.key("roles").beginArray().beginObject().key("rolename").string(command.roleName).endObject().endArray();
    }
    // The third command of the message "ff-2" carries "ff-2/2", which DynSecReply::parse() turns
    // back into slot 2 of the result.
    w.key("correlationData").string(fmt::format("{}/{}", correlation, i));
    w.endObject();
  }
  w.endArray().endObject();
  try {
    client_->publish(mqtt::make_message(kControlTopic, w.take(), 1, false));
  } catch (const mqtt::exception& e) {
    ff::log::warnf("push: cannot send a broker command: {}", e.what());
    return std::nullopt;
  }
  // The answer may arrive before this wait begins. It is not lost, as the predicate looks in
  // replies_ before sleeping and again after each wake-up.
  std::unique_lock lock(repliesMutex_);
  const bool answered = repliesArrived_.wait_for(lock, wait, [&] { return replies_.count(correlation) != 0; });
  if (!answered) return std::nullopt;
  auto found = replies_.find(correlation);
  auto result = std::move(found->second);
  replies_.erase(found);
  return result;
}

void MqttPush::onMessage(mqtt::const_message_ptr message) {
  const std::string& topic = message->get_topic();
  if (topic == kResponseTopic) {
    auto reply = DynSecReply::parse(message->to_string());
    if (!reply) return;
    std::lock_guard lock(repliesMutex_);
    replies_[reply->correlation] = std::move(reply->errors);
    // Several callers may be waiting for different correlations; waking just one could pick a
    // caller whose answer is not here yet.
    repliesArrived_.notify_all();
    return;
  }
  // "users/<name>/state" carries "1" when the player's client connects and "0" as its last will.
  const std::string prefix = "users/";
  const std::string suffix = "/state";
  // The length test comes first because prefix and suffix can share a slash: "users/state" matches
  // both but has 11 characters against their 12, and the subtraction below would wrap around. In
  // "users/bob/state" it leaves the three characters "bob".
  if (topic.size() > prefix.size() + suffix.size() && topic.rfind(prefix, 0) == 0 &&
      topic.compare(topic.size() - suffix.size(), suffix.size(), suffix) == 0) {
    const std::string username = topic.substr(prefix.size(), topic.size() - prefix.size() - suffix.size());
    std::lock_guard lock(onlineMutex_);
    // Any payload other than "1" counts as offline, and repeated messages change nothing, as
    // online_ is a set.
    if (message->to_string() == "1") {
      online_.insert(username);
    } else {
      online_.erase(username);
    }
  }
}

}  // namespace ff::server
