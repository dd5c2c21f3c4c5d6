-- schema_before_secrets.sql for SQLite, for the migration test.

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
  howManyPurchased INTEGER,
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
