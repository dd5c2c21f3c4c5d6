-- From the schema before the device secrets: the device secrets, the spare ranking table of
-- the refresh and the lease row table. Nothing existing changes, so it runs while the old
-- servers still serve. Running it twice changes nothing.

CREATE TABLE IF NOT EXISTS player_secrets (
  id INTEGER PRIMARY KEY,
  secretHash CHAR(64) NOT NULL,
  confirmed INTEGER NOT NULL
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS player_secrets_hash ON player_secrets (secretHash);

CREATE TABLE IF NOT EXISTS sortedplayers_cron_spare (
  id INTEGER PRIMARY KEY,
  `rank` INTEGER
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;
CREATE INDEX IF NOT EXISTS sortedplayers_cron_spare_rank ON sortedplayers_cron_spare (`rank`);

CREATE TABLE IF NOT EXISTS server_leases (
  name VARCHAR(64) PRIMARY KEY,
  holder VARCHAR(255),
  expiresAt BIGINT NOT NULL
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;
