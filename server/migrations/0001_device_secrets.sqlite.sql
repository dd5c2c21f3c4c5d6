-- SQLite's form of 0001_device_secrets.sql (SQLite takes no table options).

CREATE TABLE IF NOT EXISTS player_secrets (
  id INTEGER PRIMARY KEY,
  secretHash CHAR(64) NOT NULL,
  confirmed INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS player_secrets_hash ON player_secrets (secretHash);

CREATE TABLE IF NOT EXISTS sortedplayers_cron_spare (
  id INTEGER PRIMARY KEY,
  `rank` INTEGER
);
CREATE INDEX IF NOT EXISTS sortedplayers_cron_spare_rank ON sortedplayers_cron_spare (`rank`);

CREATE TABLE IF NOT EXISTS server_leases (
  name VARCHAR(64) PRIMARY KEY,
  holder VARCHAR(255),
  expiresAt BIGINT NOT NULL
);
