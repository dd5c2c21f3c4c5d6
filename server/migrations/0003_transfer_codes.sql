-- The tables of moving a game to another device by a transfer code. It only adds tables, so it
-- runs while the old servers still serve. Running it twice changes nothing.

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
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;
CREATE UNIQUE INDEX IF NOT EXISTS transfer_codes_selector ON transfer_codes (selectorHash);

-- Wrong transfer codes per caller address in the hour from `windowStart`.
CREATE TABLE IF NOT EXISTS transfer_attempts (
  address VARCHAR(64) PRIMARY KEY,
  windowStart BIGINT NOT NULL,
  failures INTEGER NOT NULL
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;

-- The hashes of secrets a move made void, so that the old device is told its game moved.
CREATE TABLE IF NOT EXISTS moved_secrets (
  secretHash CHAR(64) PRIMARY KEY,
  movedAt BIGINT NOT NULL
) DEFAULT CHARSET = utf8mb4 COLLATE = utf8mb4_nopad_bin;
