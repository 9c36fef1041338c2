-- farmfight-server database. Each "-- version N" section upgrades a database from version N-1 to N;
-- a fresh database runs them all in order. PRAGMA user_version holds the version reached. Never edit
-- a section that has shipped: add a new one below it.

-- version 1
CREATE TABLE users (
  id            INTEGER PRIMARY KEY,
  username      TEXT NOT NULL UNIQUE,
  email         TEXT NOT NULL DEFAULT '',
  display_name  TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  ref_code      TEXT NOT NULL DEFAULT '',
  role          TEXT NOT NULL DEFAULT 'USER',
  level         INTEGER NOT NULL DEFAULT 1,
  exp_point     INTEGER NOT NULL DEFAULT 0,
  count_login   INTEGER NOT NULL DEFAULT 0,
  last_login    INTEGER,
  created_at    INTEGER NOT NULL,
  updated_at    INTEGER NOT NULL
);

-- Only hashes of the tokens are kept; the tokens themselves exist only in the login answer.
CREATE TABLE sessions (
  id           INTEGER PRIMARY KEY,
  user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  access_hash  BLOB NOT NULL UNIQUE,
  refresh_hash BLOB NOT NULL UNIQUE,
  created_at   INTEGER NOT NULL,
  expires_at   INTEGER NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);

-- Money is held in hundredths so that sums never drift.
CREATE TABLE wallets (
  user_id       INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  balance_cents INTEGER NOT NULL DEFAULT 0 CHECK (balance_cents >= 0),
  total_vexo    INTEGER NOT NULL DEFAULT 0,
  total_duska   INTEGER NOT NULL DEFAULT 0,
  key_point     INTEGER NOT NULL DEFAULT 0 CHECK (key_point >= 0),
  created_at    INTEGER NOT NULL,
  updated_at    INTEGER NOT NULL
);

CREATE TABLE items (
  id             INTEGER PRIMARY KEY,
  item_code      TEXT NOT NULL UNIQUE,
  item_name      TEXT NOT NULL,
  shop_group     TEXT NOT NULL,
  description    TEXT NOT NULL,
  is_plant       INTEGER NOT NULL DEFAULT 0,
  type           INTEGER NOT NULL DEFAULT 0,
  status         INTEGER NOT NULL DEFAULT 1,
  photo          TEXT NOT NULL DEFAULT '',
  purchase_cents INTEGER NOT NULL,
  sale_cents     INTEGER NOT NULL,
  summon_rate    REAL,
  summon_rate_zk REAL,
  base_hp        INTEGER,
  base_attack    INTEGER,
  base_defend    INTEGER,
  base_speed     INTEGER,
  item_new       INTEGER NOT NULL DEFAULT 0,
  created_at     INTEGER NOT NULL,
  updated_at     INTEGER NOT NULL
);

-- The rows of the shop list; a shop row's id is not its item's id.
CREATE TABLE shop_products (
  id      INTEGER PRIMARY KEY,
  item_id INTEGER NOT NULL UNIQUE REFERENCES items(id)
);

CREATE TABLE favorites (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL REFERENCES items(id),
  PRIMARY KEY (user_id, item_id)
);

-- One stack per user and item; a stack emptied to 0 keeps its id and is hidden from lists.
CREATE TABLE storage (
  id         INTEGER PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  item_id    INTEGER NOT NULL REFERENCES items(id),
  quantity   INTEGER NOT NULL DEFAULT 0 CHECK (quantity >= 0),
  purchase   INTEGER NOT NULL DEFAULT 0,
  sell       INTEGER NOT NULL DEFAULT 0,
  harvest    INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE (user_id, item_id)
);

CREATE TABLE plants (
  id               INTEGER PRIMARY KEY,
  plant_code       TEXT NOT NULL UNIQUE,
  plant_name       TEXT NOT NULL,
  description      TEXT NOT NULL,
  seed_item_id     INTEGER NOT NULL REFERENCES items(id),
  goods_item_id    INTEGER NOT NULL REFERENCES items(id),
  is_default       INTEGER NOT NULL DEFAULT 0,
  harvest_quantity INTEGER NOT NULL,
  time_maturity    INTEGER NOT NULL,
  purchase         INTEGER NOT NULL,
  sell             INTEGER NOT NULL,
  exp_point        INTEGER NOT NULL
);

CREATE TABLE lands (
  id         INTEGER PRIMARY KEY,
  user_id    INTEGER NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
  season     TEXT NOT NULL,
  level      INTEGER NOT NULL DEFAULT 1,
  exp_point  INTEGER NOT NULL DEFAULT 0,
  token_id   INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);

CREATE TABLE plots (
  id            INTEGER PRIMARY KEY,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  land_id       INTEGER NOT NULL REFERENCES lands(id) ON DELETE CASCADE,
  plot_index    INTEGER NOT NULL,
  plant_id      INTEGER REFERENCES plants(id),
  planted_at    INTEGER,
  is_watered    INTEGER NOT NULL DEFAULT 0,
  is_fertilized INTEGER NOT NULL DEFAULT 0,
  weather_id    INTEGER,
  UNIQUE (land_id, plot_index)
);
CREATE INDEX plots_user ON plots(user_id);

CREATE TABLE warriors (
  id            INTEGER PRIMARY KEY,
  user_id       INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  hero_id       INTEGER NOT NULL,
  unique_number TEXT NOT NULL UNIQUE,
  hero_name     TEXT NOT NULL,
  hero_type     TEXT NOT NULL,
  level         INTEGER NOT NULL DEFAULT 1,
  exp_point     INTEGER NOT NULL DEFAULT 0,
  hp            INTEGER NOT NULL,
  attack        INTEGER NOT NULL,
  defend        INTEGER NOT NULL,
  speed         INTEGER NOT NULL,
  energy        INTEGER NOT NULL,
  used_energy   INTEGER NOT NULL DEFAULT 0,
  key_point     INTEGER NOT NULL DEFAULT 0,
  life_time     INTEGER,
  food_day      INTEGER NOT NULL DEFAULT 0,
  is_default    INTEGER NOT NULL DEFAULT 0,
  token_id      TEXT UNIQUE,
  photo         TEXT NOT NULL DEFAULT '',
  created_at    INTEGER NOT NULL,
  updated_at    INTEGER NOT NULL
);
CREATE INDEX warriors_user ON warriors(user_id);

CREATE TABLE character_items (
  id           INTEGER PRIMARY KEY,
  user_id      INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  character_id INTEGER NOT NULL REFERENCES warriors(id) ON DELETE CASCADE,
  item_id      INTEGER NOT NULL REFERENCES items(id),
  storage_id   INTEGER NOT NULL REFERENCES storage(id),
  attack       INTEGER NOT NULL,
  defend       INTEGER NOT NULL,
  speed        INTEGER NOT NULL,
  hp           INTEGER NOT NULL,
  quantity     INTEGER NOT NULL DEFAULT 1,
  created_at   INTEGER NOT NULL,
  updated_at   INTEGER NOT NULL
);
CREATE INDEX character_items_character ON character_items(character_id);

CREATE TABLE battles (
  id                    INTEGER PRIMARY KEY,
  user_id               INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  character_id          INTEGER NOT NULL REFERENCES warriors(id) ON DELETE CASCADE,
  character_name        TEXT NOT NULL,
  character_level       INTEGER NOT NULL,
  character_type        TEXT NOT NULL,
  user_level            INTEGER NOT NULL,
  exp_point             INTEGER NOT NULL,
  key_point             INTEGER NOT NULL,
  battle_result         TEXT NOT NULL,
  character_roll_number INTEGER NOT NULL,
  enemy_roll_number     INTEGER NOT NULL,
  created_at            INTEGER NOT NULL
);
CREATE INDEX battles_user ON battles(user_id, id);

-- How many chests of a kind a user opened on one day (days counted in UTC since 1970).
CREATE TABLE chest_opens (
  user_id  INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  chest_id INTEGER NOT NULL,
  day      INTEGER NOT NULL,
  opened   INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, chest_id, day)
);

-- A request from user_id to friend_id; only friend_id may accept or reject it.
CREATE TABLE friends (
  id          INTEGER PRIMARY KEY,
  user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  friend_id   INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  status      TEXT NOT NULL CHECK (status IN ('PENDING', 'ACCEPTED', 'REJECTED')),
  accept_date INTEGER,
  created_at  INTEGER NOT NULL,
  updated_at  INTEGER NOT NULL,
  UNIQUE (user_id, friend_id)
);
CREATE INDEX friends_friend ON friends(friend_id);

-- GEN1 eggs sent to the market leave the storage and are recorded here.
CREATE TABLE egg_transfers (
  id         INTEGER PRIMARY KEY,
  user_id    INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  item_id    INTEGER NOT NULL REFERENCES items(id),
  quantity   INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
