-- SQLite's form of 0003_transfer_codes.sql (SQLite takes no table options).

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
