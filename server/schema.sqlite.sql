-- The tables of schema.sql for SQLite, the server's embedded database: the same columns,
-- without MariaDB's AUTO_INCREMENT (an INTEGER PRIMARY KEY numbers its rows by itself) and
-- table options (SQLite compares text byte by byte already). The statements also call
-- CURDATE() and CURTIME(), which the server gives each connection. The newest file of
-- server/migrations leaves a database with these tables.

CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  email MEDIUMTEXT,
  emailValidationCode VARCHAR(255),
  auth_type VARCHAR(255),
  firstName MEDIUMTEXT,
  lastName MEDIUMTEXT,
  nickName MEDIUMTEXT,
  facebook_ID VARCHAR(255),
  fbLoginAttempts INTEGER,
  iOSplayerID VARCHAR(255),
  iOSplayerName VARCHAR(255),
  dateFirstPlayed DATE,
  dateRegistered DATE,
  dateLastPlayed DATE,
  timeLastPlayed TIME,
  localTimeLastPlayed TIME,
  devicePlatform VARCHAR(255),
  devicePlatformVersion VARCHAR(255),
  deviceDetails VARCHAR(255),
  deviceArchitecture VARCHAR(255),
  deviceCountry VARCHAR(255),
  deviceLanguage VARCHAR(255),
  deviceManufacturer VARCHAR(255),
  deviceModel VARCHAR(255),
  gameVersion VARCHAR(255),
  store VARCHAR(255),
  ipAddress VARCHAR(255),
  ipCountry VARCHAR(255),
  cityAndState VARCHAR(255),
  longitude VARCHAR(255),
  latitude VARCHAR(255),
  notificationsToken VARCHAR(255),
  level INTEGER,
  score DOUBLE,
  accuracy DOUBLE,
  blanksAttempted INTEGER,
  blanksFilled INTEGER,
  screensPlayed INTEGER,
  lives INTEGER,
  goldCoins INTEGER,
  bookNumber INTEGER,
  chapter INTEGER,
  verse INTEGER,
  bestFinishedAccuracy DOUBLE,
  page INTEGER,
  buyer INTEGER,
  amountSpent DECIMAL(12, 2),
  rating VARCHAR(255),
  share VARCHAR(255),
  supportUs VARCHAR(255),
  clickedKnowGod VARCHAR(255),
  clickedJFP VARCHAR(255),
  clickedZVN VARCHAR(255),
  clickedAd VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS players_deviceID ON players (deviceID);
CREATE INDEX IF NOT EXISTS players_iOSplayerID ON players (iOSplayerID);

CREATE TABLE IF NOT EXISTS purchases (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  iOSplayerID VARCHAR(255),
  price VARCHAR(255),
  amount DECIMAL(12, 2),
  itemPurchased VARCHAR(255),
  howManyPurchased VARCHAR(255),
  purchaseDate DATE,
  devicePlatform VARCHAR(255),
  devicePlatformVersion VARCHAR(255),
  deviceDetails VARCHAR(255),
  deviceCountry VARCHAR(255),
  deviceLanguage VARCHAR(255),
  IPaddress VARCHAR(255),
  IPcountry VARCHAR(255),
  store VARCHAR(255),
  gameVersion VARCHAR(255),
  level INTEGER,
  lives INTEGER,
  goldCoins INTEGER
);
CREATE INDEX IF NOT EXISTS purchases_deviceID ON purchases (deviceID);
CREATE INDEX IF NOT EXISTS purchases_iOSplayerID ON purchases (iOSplayerID);

CREATE TABLE IF NOT EXISTS lives_for_gold (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  lives INTEGER,
  gold INTEGER,
  dateTraded DATE
);

CREATE TABLE IF NOT EXISTS sessions (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  serverDateOfSession DATE,
  serverTimeOfSession TIME
);

CREATE TABLE IF NOT EXISTS verse_progress (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  progress VARCHAR(255)
);
CREATE INDEX IF NOT EXISTS verse_progress_deviceID ON verse_progress (deviceID);
-- A verse counts once per device: the client sends a report again when its answer was lost, and
-- the server keeps the row it has (server/migrations/0002 for databases made before).
CREATE UNIQUE INDEX IF NOT EXISTS verse_progress_once ON verse_progress (deviceID, progress);

CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY,
  deviceID VARCHAR(255),
  clickedUVAd VARCHAR(255),
  serverDate DATE,
  serverTime TIME
);

-- The ranking: `rank` counts 1, 2, 3 … over registered players by level, then accuracy.
-- sortedplayers is rebuilt by the client's rankPlayersAndReturnMyRank; sortedplayers_cron is
-- filled by the server itself on its own schedule (no statement of the client writes it).
CREATE TABLE IF NOT EXISTS sortedplayers (
  id INTEGER PRIMARY KEY,
  `rank` INTEGER
);
CREATE INDEX IF NOT EXISTS sortedplayers_rank ON sortedplayers (`rank`);

CREATE TABLE IF NOT EXISTS sortedplayers_cron (
  id INTEGER PRIMARY KEY,
  `rank` INTEGER
);
CREATE INDEX IF NOT EXISTS sortedplayers_cron_rank ON sortedplayers_cron (`rank`);

-- The device secrets: for each claimed row of players, the SHA-256 of the secret the server
-- issued for its device (never the secret itself). `confirmed` is 0 from the claim until the
-- device first presents the secret. A row without an entry is unclaimed (older than the
-- secrets). Kept apart from players so that no read of players can send a hash out.
CREATE TABLE IF NOT EXISTS player_secrets (
  id INTEGER PRIMARY KEY,
  secretHash CHAR(64) NOT NULL,
  confirmed INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS player_secrets_hash ON player_secrets (secretHash);

-- The refresh fills this spare copy of sortedplayers_cron in short batches and then swaps the
-- two names in one step, so neither the game's readers nor its writers wait for a rebuild.
CREATE TABLE IF NOT EXISTS sortedplayers_cron_spare (
  id INTEGER PRIMARY KEY,
  `rank` INTEGER
);
CREATE INDEX IF NOT EXISTS sortedplayers_cron_spare_rank ON sortedplayers_cron_spare (`rank`);

-- Work that one server process does for all of them once per period (the ranking refresh):
-- whoever moves `expiresAt` past the present holds it until then.
CREATE TABLE IF NOT EXISTS server_leases (
  name VARCHAR(64) PRIMARY KEY,
  holder VARCHAR(255),
  expiresAt BIGINT NOT NULL
);

-- Moving a game to another device (server/transfer_codes.h): one code at a time per row of
-- players, kept only as keyed hashes of its first characters (which find it) and of the whole
-- code; `expiresAt` in seconds since the epoch; `failures` counts wrong guesses at it;
-- `movedTo` is the device the code moved the row to (so that device, whose answer was lost,
-- hears it again), NULL until then.
CREATE TABLE IF NOT EXISTS transfer_codes (
  id INTEGER PRIMARY KEY,
  selectorHash CHAR(64) NOT NULL,
  codeHash CHAR(64) NOT NULL,
  expiresAt BIGINT NOT NULL,
  failures INTEGER NOT NULL,
  movedTo VARCHAR(255)
);
CREATE UNIQUE INDEX IF NOT EXISTS transfer_codes_selector ON transfer_codes (selectorHash);

-- Wrong transfer codes per caller address in the hour from `windowStart`.
CREATE TABLE IF NOT EXISTS transfer_attempts (
  address VARCHAR(64) PRIMARY KEY,
  windowStart BIGINT NOT NULL,
  failures INTEGER NOT NULL
);

-- The hashes of secrets a move made void, so that the old device is told its game moved.
CREATE TABLE IF NOT EXISTS moved_secrets (
  secretHash CHAR(64) PRIMARY KEY,
  movedAt BIGINT NOT NULL
);
