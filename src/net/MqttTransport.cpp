#include "net/MqttTransport.hpp"

#include "async/Executor.hpp"
#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "net/MqttTransportHandler.hpp"

#include <mqtt/async_client.h>

#include <chrono>
#include <ctime>
#include <random>

namespace ff {
namespace {

constexpr double kPingSeconds = 30;

// The broker turned the login away: the same token will not do better on a later attempt.
bool refusesLogin(mqtt::ReasonCode reason) {
  return reason == mqtt::ReasonCode::BAD_USER_NAME_OR_PASSWORD || reason == mqtt::ReasonCode::NOT_AUTHORIZED ||
         reason == mqtt::ReasonCode::BANNED || reason == mqtt::ReasonCode::BAD_AUTHENTICATION_METHOD;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

// One client and the options it connects with. Handlers of a replaced client see that their
// session is no longer the current one and do nothing.
struct MqttTransport::Session {
  // Ends the attempt under way and reports a failed one, which is tried again after a wait unless
  // the broker refused the login.
  // A client being destroyed fails its pending operations with tokens that are already gone, so
  // the listeners look at nothing once their session is closing.
  struct ConnectListener final : mqtt::iaction_listener {
    explicit ConnectListener(Session& session) : session_(session) {}
    void on_failure(const mqtt::token& token) override {
      if (session_.closing) return;
      session_.connecting = false;
      const int code = token.get_return_code();
      // A broker's refusal comes as the connect acknowledgement's reason code in the return code.
      const mqtt::ReasonCode reason = token.get_reason_code() != mqtt::ReasonCode::SUCCESS ? token.get_reason_code()
                                      : code >= 0x80 ? mqtt::ReasonCode(code)
                                                     : mqtt::ReasonCode::SUCCESS;
      // Handed over before the line is written: once the line shows, the next attempt is on its way.
      if (!refusesLogin(reason)) session_.retryLater();
      if (code == MQTTASYNC_OPERATION_INCOMPLETE || code == MQTTASYNC_DISCONNECTED) {
        log::error("The MQTT client timeout while connecting.");
      } else if (reason != mqtt::ReasonCode::SUCCESS) {
        log::errorf("The MQTT client could not connect: {}", mqtt::exception::reason_code_str(reason));
      } else {
        log::errorf("The MQTT client could not connect: {}", mqtt::exception::error_str(code));
      }
    }
    void on_success(const mqtt::token&) override {
      if (!session_.closing) session_.connecting = false;
    }

   private:
    Session& session_;
  };
  // Reports the confirmed subscription.
  struct SubscribeListener final : mqtt::iaction_listener {
    explicit SubscribeListener(const std::atomic<bool>& closing) : closing_(closing) {}
    std::string topic;
    void on_failure(const mqtt::token& token) override {
      if (closing_) return;
      log::errorf("The MQTT client could not subscribe to {}: {}", topic,
                  mqtt::exception::reason_code_str(token.get_reason_code()));
    }
    void on_success(const mqtt::token&) override {
      if (!closing_) log::debug("The MQTT client subscribed to topic: " + topic);
    }

   private:
    const std::atomic<bool>& closing_;
  };

  std::atomic<bool> wasConnected{false};
  std::atomic<bool> closing{false};
  // An attempt to connect is under way. Attempts are made one at a time: the library mixes up
  // the options of overlapping ones.
  std::atomic<bool> connecting{false};
  // Numbers the successful connects of this client; a ping loop belongs to one of them.
  std::atomic<std::uint64_t> connection{0};
  // Any thread: asks the main thread for the next attempt after the back-off wait.
  std::function<void()> retryLater;
  std::string username;
  std::string password;
  std::unique_ptr<mqtt::connect_options> options;
  ConnectListener connectListener{*this};  // the listeners outlive the client that reports to them
  SubscribeListener subscribeListener{closing};
  std::unique_ptr<mqtt::async_client> client;
};

MqttTransport::Options MqttTransport::withDefaults(Options options) {
  if (!options.random) {
    options.random = [engine = std::make_shared<std::mt19937>(std::random_device{}())] {
      return std::uniform_real_distribution<double>(0, 1)(*engine);
    };
  }
  return options;
}

MqttTransport::MqttTransport(Options options, MqttTransportHandler& handler)
    : options_(withDefaults(std::move(options))), handler_(handler), backoff_(options_.random) {}

MqttTransport::~MqttTransport() {
  std::shared_ptr<Session> session;
  std::vector<std::shared_ptr<Session>> retired;
  {
    std::lock_guard lock(mutex_);
    session = std::move(session_);
    retired.swap(retired_);
  }
  for (auto& old : retired) {
    try {
      old->client->disable_callbacks();
    } catch (const std::exception&) {
    }
  }
  if (session) {
    session->closing = true;
    try {
      if (session->client->is_connected()) session->client->disconnect()->wait_for(std::chrono::seconds(2));
      session->client->disable_callbacks();
    } catch (const std::exception&) {
      // Going away anyway; the handlers see `closing` and do nothing.
    }
  }
}

void MqttTransport::Connect(std::string username, std::string password) {
  auto session = std::make_shared<Session>();
  session->username = std::move(username);
  session->password = std::move(password);
  const std::string uri = "tcp://" + options_.host + ":" + std::to_string(options_.port);
  try {
    session->client = std::make_unique<mqtt::async_client>(uri, "", mqtt::create_options(MQTTVERSION_5));
  } catch (const std::exception& e) {
    log::errorf("The MQTT client could not be created: {}", e.what());
    return;
  }

  mqtt::properties willProperties{{mqtt::property::USER_PROPERTY, "username", session->username}};
  mqtt::will_options will("users/" + session->username + "/state", std::string("0"), 0, false, willProperties);
  session->options = std::make_unique<mqtt::connect_options>(mqtt::connect_options_builder()
                                                                  .mqtt_version(MQTTVERSION_5)
                                                                  .clean_start(true)
                                                                  .user_name(session->username)
                                                                  .password(session->password)
                                                                  .will(std::move(will))
                                                                  .finalize());

  std::weak_ptr<Session> weak = session;
  session->retryLater = [this, weak] {
    try {
      handOver([this, weak] {
        if (auto s = weak.lock()) scheduleRetry(s);
      });
    } catch (const std::exception& e) {
      log::errorf("The MQTT client could not connect: {}", e.what());
    }
  };
  session->client->set_connected_handler([this, weak](const std::string&) {
    if (auto s = weak.lock()) handleConnected(s);
  });
  session->client->set_connection_lost_handler([this, weak](const std::string&) {
    if (auto s = weak.lock()) handleDisconnected(s, false);
  });
  session->client->set_disconnected_handler([this, weak](const mqtt::properties&, mqtt::ReasonCode reason) {
    if (auto s = weak.lock()) handleDisconnected(s, reason == mqtt::ReasonCode::NORMAL_DISCONNECTION);
  });
  session->client->set_message_callback([this](mqtt::const_message_ptr message) {
    const std::string text = message->to_string();
    log::debug("The MQTT client received from topic " + message->get_topic() + ": " + text);
    handler_.OnReceivedContent(text);
  });

  std::shared_ptr<Session> previous;
  {
    std::lock_guard lock(mutex_);
    previous = std::exchange(session_, session);
    if (previous) {
      previous->closing = true;
      retired_.push_back(previous);
    }
  }
  pingLoop_.reset();
  retryWait_.reset();
  backoff_.reset();
  if (previous) {
    // A new sign-in replaces the old connection.
    try {
      if (previous->client->is_connected()) previous->client->disconnect();
    } catch (const std::exception&) {
    }
  }
  attempt(session);
}

void MqttTransport::attempt(const std::shared_ptr<Session>& session) {
  if (session->closing || !session->options || session->client->is_connected() ||
      session->connecting.exchange(true)) {
    return;
  }
  try {
    session->client->connect(*session->options, nullptr, session->connectListener);
  } catch (const std::exception& e) {
    session->connecting = false;
    log::errorf("The MQTT client could not connect: {}", e.what());
  }
}

void MqttTransport::scheduleRetry(const std::shared_ptr<Session>& session) {
  {
    std::lock_guard lock(mutex_);
    if (session != session_) return;
  }
  if (session->closing || session->connecting || session->client->is_connected()) return;
  report(Link::Lost);
  auto wait = [](std::weak_ptr<Session> weak, double seconds, MqttTransport* transport) -> async::Task<void> {
    co_await async::delay(seconds);
    if (auto s = weak.lock()) transport->attempt(s);
  };
  // At most one wait at a time; a new one replaces the one before.
  retryWait_ = std::make_unique<reactive::Lifetime>(lifetime_);
  async::spawn(*retryWait_, wait(session, backoff_.next(), this), "MqttTransport reconnect");
}

void MqttTransport::handOver(std::function<void()> action) {
  options_.runOnMainThread([alive = std::weak_ptr<char>(alive_), action = std::move(action)] {
    if (!alive.expired()) action();
  });
}

void MqttTransport::report(Link link) {
  if (linkChanged_) linkChanged_(link);
}

bool MqttTransport::isCurrent(const std::shared_ptr<Session>& session) const {
  std::lock_guard lock(mutex_);
  return session == session_;
}

void MqttTransport::handleConnected(const std::shared_ptr<Session>& session) {
  session->connecting = false;
  log::debug("The MQTT client is connected.");
  if (session->closing) {
    // An attempt that was under way when its sign-in ended (or was replaced) got through: the
    // connection is not wanted, and goes without leaving a will.
    try {
      session->client->disconnect();
    } catch (const std::exception&) {
    }
    return;
  }
  session->wasConnected = true;
  const std::uint64_t connection = ++session->connection;
  const std::string general = "users/" + session->username + "/general";
  const std::string state = "users/" + session->username + "/state";
  try {
    // At most once; retained messages are sent at subscribe.
    mqtt::subscribe_options subscribeOptions(mqtt::subscribe_options::SUBSCRIBE_LOCAL, false,
                                             mqtt::subscribe_options::SEND_RETAINED_ON_SUBSCRIBE);
    session->subscribeListener.topic = general;
    session->client->subscribe(general, 0, nullptr, session->subscribeListener, subscribeOptions);
    session->client->publish(state, "1", 1, 0, false);
    log::debug("The MQTT client set user online at: " + timeStamp());
  } catch (const std::exception& e) {
    log::errorf("The MQTT client could not announce itself: {}", e.what());
  }
  try {
    handOver([this, session, connection] {
      if (session->closing) return;
      report(Link::Connected);
      backoff_.reset();
      retryWait_.reset();
      startPingLoop(session, connection);
    });
    log::debug("The MQTT client ping enable");
  } catch (const std::exception& e) {
    log::error(std::string("The MQTT client ping error: ") + e.what());
  }
}

void MqttTransport::startPingLoop(const std::shared_ptr<Session>& session, std::uint64_t connection) {
  // A connection that has dropped meanwhile, or that a newer one followed, pings no more.
  if (session->closing || session->connection != connection || !session->client->is_connected()) return;
  auto loop = [](std::shared_ptr<Session> s, std::uint64_t mine) -> async::Task<void> {
    auto live = [&] { return !s->closing && s->connection == mine && s->client->is_connected(); };
    while (live()) {
      co_await async::delay(kPingSeconds);
      if (!live()) break;
      try {
        s->client->publish("system/call", "ping", 4, 0, false);
        log::debug("The MQTT client ping at: " + timeStamp());
      } catch (const std::exception& e) {
        log::error(std::string("The MQTT client ping error: ") + e.what());
        break;
      }
    }
  };
  // A new lifetime for the loop ends the one before it where it waits.
  pingLoop_ = std::make_unique<reactive::Lifetime>(lifetime_);
  pingSession_ = session.get();
  pingConnection_ = connection;
  async::spawn(*pingLoop_, loop(session, connection), "MqttTransport ping");
}

void MqttTransport::handleDisconnected(const std::shared_ptr<Session>& session, bool normal) {
  const bool dropped = !session->closing && session->wasConnected && !normal;
  if (!dropped) log::debug("The MQTT client is disconnected.");
  // The main thread ends the ping loop of the connection that ended and, when the broker or the
  // network dropped us, makes one attempt to come back, at once. The attempt is not made here:
  // one started inside the library's own handler is reported as failed and then goes on.
  try {
    handOver([this, session, dropped, connection = session->connection.load()] {
      if (pingLoop_ && pingSession_ == session.get() && pingConnection_ == connection) pingLoop_.reset();
      if (!session->closing && isCurrent(session)) report(Link::Lost);
      if (dropped) attempt(session);
    });
  } catch (const std::exception& e) {
    log::errorf("The MQTT client could not connect: {}", e.what());
  }
}

void MqttTransport::Disconnect() {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(mutex_);
    session = session_;
  }
  pingLoop_.reset();
  retryWait_.reset();
  if (!session) return;
  report(Link::Closed);
  // The sign-in is over: nothing connects this client again, and its token is forgotten.
  session->closing = true;
  session->options.reset();
  session->password.clear();
  try {
    if (session->client->is_connected()) {
      session->client->disconnect(mqtt::disconnect_options_builder().reason_code(mqtt::ReasonCode::NORMAL_DISCONNECTION).finalize());
    }
  } catch (const std::exception& e) {
    log::errorf("The MQTT client could not disconnect: {}", e.what());
  }
  log::debug("The MQTT client Disconnect");
}

void MqttTransport::onApplicationResumed() {
  std::shared_ptr<Session> session;
  {
    std::lock_guard lock(mutex_);
    session = session_;
  }
  // After Disconnect (a sign-out) the session stays closed until the next sign-in's Connect.
  if (!session || session->closing || session->client->is_connected()) return;
  // Coming back is worth an attempt now rather than at the end of the wait.
  if (!session->connecting) retryWait_.reset();
  attempt(session);
}

bool MqttTransport::isConnected() const {
  std::lock_guard lock(mutex_);
  return session_ && session_->client->is_connected();
}

std::string MqttTransport::Username() const {
  std::lock_guard lock(mutex_);
  return session_ ? session_->username : std::string();
}

}  // namespace ff
