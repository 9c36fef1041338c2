#pragma once

#include <string_view>

// The game's named constants: preference keys, fixed texts, shop group and item codes. The server's
// base address and the broker's host are settings (see Settings in this folder), not constants.
namespace ff::Config {

// Preference keys.
inline constexpr std::string_view ACCES_TOKEN_PREF = "acces_token_pref";
inline constexpr std::string_view REFRESH_TOKEN_PREF = "refresh_token_pref";
inline constexpr std::string_view USER_EMAIL = "user_email";
inline constexpr std::string_view USER_USERNAME = "user_username";
inline constexpr std::string_view MUSIC_VOLUME = "MUSIC_VOLUME";
inline constexpr std::string_view SFX_VOLUME = "SFX_VOLUME";
inline constexpr std::string_view GRAPIC_QUALITY = "GRAPIC_QUALITY";
inline constexpr std::string_view WALLET_BALANCE = "WALLET_BALANCE";
inline constexpr std::string_view WALLET_TOTAL_VEXO = "WALLET_TOTAL_VEXO";
inline constexpr std::string_view WALLET_TOTAL_DUSKA = "WALLET_TOTAL_DUSKA";
inline constexpr std::string_view PROFILE_NUMBER_CHARACTER = "PROFILE_NUMBER_CHARACTER";
inline constexpr std::string_view SETTING_MAP = "SETTING_MAP";
inline constexpr std::string_view PLANT_DEFAULT = "PLANT_DEFAULT";
inline constexpr std::string_view ENEMY_DEFAULT = "ENEMY_DEFAULT";

// Texts.
inline constexpr std::string_view NETWORK_ERROR = "Connect Error";
inline constexpr std::string_view ERROR = "Error";
inline constexpr std::string_view NAME_FUNCTION_MESSAGE_ERROR = "GetMessageError";

// Shop groups.
inline constexpr std::string_view SHOP_GROUP_BAG = "BAG";
inline constexpr std::string_view SHOP_GROUP_ENERGY = "ENERGY";
inline constexpr std::string_view SHOP_GROUP_BOOK = "BOOK";
inline constexpr std::string_view SHOP_GROUP_GEM_STONE = "GEM_STONE";
inline constexpr std::string_view SHOP_GROUP_WARRIOR = "WARRIOR";
inline constexpr std::string_view SHOP_GROUP_EGG = "EGG";

// Item codes.
inline constexpr std::string_view ITEM_CODE_GEN_2 = "GEN2";
inline constexpr std::string_view ITEM_CODE_PART_EGG_GEN_1 = "GEN1";
inline constexpr std::string_view ITEM_CODE_EGG_GEN_1 = "GEN1_EGG";
inline constexpr std::string_view ITEM_CODE_MONEY_BAG = "TUI_TIEN";

// The broker's TCP port.
inline constexpr int MQTT_TCP_PORT = 1883;

}  // namespace ff::Config
