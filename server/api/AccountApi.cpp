/*
 * Answers the requests about a player's own account: signing in and out, profile, wallet, rank and
 * level. bind() ties the paths to the handlers, which read or change the database inside one
 * callback and build the reply models from the rows. login() and signOut() also keep the push
 * broker in step with the sessions, and both hold the player's session lock while they do so.
 */
#include "api/AccountApi.hpp"

#include "accounts/Tokens.hpp"
#include "api/Mappers.hpp"
#include "log/Log.hpp"
#include "models/LoginModels.hpp"
#include "rules/LevelTable.hpp"

#include <fmt/format.h>

namespace ff::server {

void AccountApi::bind(ApiRouter& router) {
  router.post("auth/login", [this](RequestContext& r) { return login(r); }, ApiRouter::Access::Open);
  router.post("user/signout", [this](RequestContext& r) { return signOut(r); });
  router.get("home", [](RequestContext&) { return Reply(); });
  router.get("profile/detail", [this](RequestContext& r) { return profile(r); });
  router.get("wallet/detail", [this](RequestContext& r) { return wallet(r); });
  router.get("wallet/storage", [this](RequestContext& r) { return walletStorage(r); });
  router.get("profile/rank/detail", [this](RequestContext& r) { return rank(r); });
  // PUT and POST on this path share one handler; the flag picks the form of the reply and whether
  // a land must be named.
  router.put("user-level/upgrade", [this](RequestContext& r) { return upgradeLevel(r, false); });
  router.post("user-level/upgrade", [this](RequestContext& r) { return upgradeLevel(r, true); });
}

Reply AccountApi::login(RequestContext& request) {
  const std::string username = request.params().requireText("username", 64);
  const std::string password = request.params().requireText("password", 1024);
  auto user = s_.db.read([&](Connection& c) { return Users::byName(c, username); });
  // An unknown name and a wrong password both cost a hash check and end in the same error, so the
  // reply does not tell which one it was.
  if (!user) {
    s_.hasher.verifyNothing(password);
    throw ApiError(code::kBadCredentials, "Wrong user name or password");
  }
  if (!s_.hasher.verify(user->passwordHash, password)) {
    throw ApiError(code::kBadCredentials, "Wrong user name or password");
  }
  const std::string accessToken = Tokens::generate();
  const std::string refreshToken = Tokens::generate();
  const std::int64_t now = s_.clock.now();
  // Taken after the slow password check and held to the end of the method. The session change, the
  // "logout" message and the new broker password then cannot mix with another sign-in or sign-out
  // of the same player.
  std::lock_guard lock(sessionLock(user->id));
  const int ended = s_.db.write([&](Connection& c) {
    // The old sessions must go before the new one is created, or this call would delete the new
    // one as well. The count decides whether "logout" is sent.
    const int earlier = Users::deleteSessionsOf(c, user->id);
    // Only the hashes are stored; the tokens themselves go out in the reply. With now at 1,000 and
    // a lifetime of 3,600, the session ends at 4,600, and Authenticator refuses it from 4,600 on.
    Users::createSession(c, user->id, Tokens::hash(accessToken), Tokens::hash(refreshToken), now,
                         now + s_.tokenLifetimeSeconds);
    Users::recordLogin(c, user->id, now);
    return earlier;
  });
  // The broker drops a device whose password changes and refuses its reconnects, so the earlier
  // device hears "logout" first and goes to its sign-in screen, rather than playing on deaf.
  if (ended > 0) {
    s_.push.publish(user->username, "logout");
    ff::log::infof("login: {} signed in again; the earlier session is ended", user->username);
  }
  // The push channel takes the access token as the broker password of this player.
  if (!s_.push.grantLogin(user->username, accessToken)) {
    // The session is already written at this point, so a broker that does not take the password
    // costs the player push messages but not the sign-in.
    ff::log::warnf("login: {} is signed in, but push messages will not reach them", user->username);
  }
  LoginData data;
  data.accessToken = accessToken;
  data.refreshToken = refreshToken;
  auto info = std::make_shared<UserInfo>();
  info->id = static_cast<int>(user->id);
  info->refCode = user->refCode;
  info->email = user->email;
  info->role = user->role;
  info->gem = "0";
  info->lastLogin = Mappers::timeText(now);
  info->name = user->displayName;
  info->username = user->username;
  info->active = 1;
  info->verified = "true";
  info->language = "en";
  info->lastLoginDate = Mappers::time(now);
  // The row was read before recordLogin(), so this sign-in is added by hand: a stored count of 4
  // is answered as 5.
  info->countLoginTimes = user->countLogin + 1;
  info->createdAt = Mappers::time(user->createdAt);
  info->updatedAt = Mappers::time(user->updatedAt);
  data.userInfo = info;
  ff::log::infof("login: {} signed in", user->username);
  return Reply::of(data);
}

Reply AccountApi::signOut(RequestContext& request) {
  const Caller& caller = request.caller();
  // Without this lock, a new sign-in could grant its broker password between the delete below and
  // revokeLogin(), which would then revoke the new password.
  std::lock_guard lock(sessionLock(caller.userId));
  // A newer sign-in may have ended this session since the token was checked: then the broker login
  // is that sign-in's, and it stays.
  if (!s_.db.write([&](Connection& c) { return Users::deleteSession(c, caller.sessionId); })) return Reply();
  // "logout" first, so the client still hears it, then its broker password stops working.
  s_.push.publish(caller.username, "logout");
  s_.push.revokeLogin(caller.username);
  ff::log::infof("login: {} signed out", caller.username);
  return Reply();
}

Reply AccountApi::profile(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    const UserRow user = Users::byId(c, caller.userId);
    return Reply::of(*Mappers::profile(user, Users::warriorCount(c, user.id), s_.push.isOnline(user.username)));
  });
}

Reply AccountApi::wallet(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    return Reply::of(*Mappers::wallet(Users::byId(c, caller.userId), Users::wallet(c, caller.userId)));
  });
}

Reply AccountApi::walletStorage(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    const WalletRow wallet = Users::wallet(c, caller.userId);
    WalletStorageModel model;
    model.totalVexo = wallet.totalVexo;
    model.totalDuska = wallet.totalDuska;
    model.keyPoint = static_cast<int>(wallet.keyPoint);
    return Reply::of(model);
  });
}

Reply AccountApi::rank(RequestContext& request) {
  const Caller& caller = request.caller();
  return s_.db.read([&](Connection& c) {
    RankUserModel model;
    model.userId = static_cast<int>(caller.userId);
    // The name comes from the caller that authentication already loaded, so no user row is read
    // here.
    model.username = caller.username;
    model.rank = Users::rank(c, caller.userId);
    return Reply::of(model);
  });
}

// Moves the player on to the next level and answers with the profile (POST) or with the user and
// wallet together (PUT). Refusals are thrown from inside the write, before setProgress() is
// reached.
Reply AccountApi::upgradeLevel(RequestContext& request, bool profileAnswer) {
  const Caller& caller = request.caller();
  // Read before the write begins, so a bad parameter never opens one. It stays empty for POST,
  // which skips the land check below.
  const auto landId = profileAnswer ? std::nullopt : std::optional(request.params().requireInt("userLandId", 1, INT32_MAX));
  const std::int64_t now = s_.clock.now();
  Reply reply = s_.db.write([&](Connection& c) {
    // The id is compared with the caller's own land, so another player's land is answered as not
    // found.
    if (landId && Farms::land(c, caller.userId).id != *landId) {
      throw ApiError(code::kNotFound, fmt::format("You have no land {}", *landId));
    }
    UserRow user = Users::byId(c, caller.userId);
    // Level and experience are read in the same write that stores the new ones, so the checks
    // below and the change start from the same row.
    const LevelTable::Progress at{user.level, user.expPoint};
    // Tested before the experience, so a player at the top is told that and not asked for more
    // experience.
    if (at.level >= LevelTable::maxLevel()) {
      throw ApiError(code::kNotAllowed, "You are at the highest level already");
    }
    if (!LevelTable::canUpgrade(at)) {
      throw ApiError(code::kNotReady, fmt::format("Not enough experience for the next level: {} of {}", at.exp,
                                                  LevelTable::levelUpExp(at.level)));
    }
    const auto next = LevelTable::upgrade(at);
    Users::setProgress(c, user.id, next.level, next.exp, now);
    // Read again so that both forms of the reply show the level and experience as stored, not the
    // values from before the upgrade.
    user = Users::byId(c, caller.userId);
    if (profileAnswer) {
      return Reply::of(*Mappers::profile(user, Users::warriorCount(c, user.id), s_.push.isOnline(user.username)));
    }
    const WalletRow wallet = Users::wallet(c, user.id);
    const auto walletModel = Mappers::wallet(user, wallet);
    UpgradeLevelUserModel model;
    model.id = static_cast<int>(user.id);
    model.refCode = user.refCode;
    model.email = user.email;
    model.role = user.role;
    model.gem = "0";
    // A player without a recorded sign-in gets an empty text.
    model.lastLogin = user.lastLogin ? Mappers::timeText(*user.lastLogin) : "";
    model.name = user.displayName;
    model.username = user.username;
    model.active = 1;
    model.level = user.level;
    model.expPoint = user.expPoint;
    model.verified = 1;
    model.language = "en";
    model.countLoginTimes = user.countLogin;
    model.isOnline = s_.push.isOnline(user.username) ? 1 : 0;
    // Worked out from the new level, so this is the experience the following upgrade will ask for.
    model.levelUpEpx = LevelTable::levelUpExp(user.level);
    // The reply has its own wallet type, so the fields are copied one by one from the model that
    // wallet/detail also uses. A field added to one type has to be carried over here by hand.
    auto userWallet = std::make_shared<userWalletModel>();
    userWallet->id = walletModel->id;
    userWallet->userId = walletModel->userId;
    userWallet->walletName = walletModel->walletName;
    userWallet->walletCode = walletModel->walletCode;
    userWallet->providerCode = walletModel->providerCode;
    userWallet->providerName = walletModel->providerName;
    userWallet->balance = walletModel->balance;
    userWallet->createdAt = walletModel->createdAt;
    userWallet->updatedAt = walletModel->updatedAt;
    model.userWallet = userWallet;
    return Reply::of(model);
  });
  // Runs only once the write has returned; a refused upgrade throws past this line and pushes
  // nothing.
  request.push("reloadWallet");
  return reply;
}

}  // namespace ff::server
