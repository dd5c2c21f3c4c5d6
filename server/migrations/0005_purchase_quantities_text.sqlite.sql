-- SQLite's form of 0005_purchase_quantities_text.sql. SQLite cannot change a column's type in
-- place, so the table is made again with the text column, its rows copied (the numbers stored
-- before become their digits) and its indexes made again.
CREATE TABLE purchases_with_text_quantities (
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
INSERT INTO purchases_with_text_quantities (id, deviceID, iOSplayerID, price, amount, itemPurchased,
    howManyPurchased, purchaseDate, devicePlatform, devicePlatformVersion, deviceDetails, deviceCountry,
    deviceLanguage, IPaddress, IPcountry, store, gameVersion, level, lives, goldCoins)
  SELECT id, deviceID, iOSplayerID, price, amount, itemPurchased, howManyPurchased, purchaseDate,
    devicePlatform, devicePlatformVersion, deviceDetails, deviceCountry, deviceLanguage, IPaddress,
    IPcountry, store, gameVersion, level, lives, goldCoins
  FROM purchases;
DROP TABLE purchases;
ALTER TABLE purchases_with_text_quantities RENAME TO purchases;
CREATE INDEX IF NOT EXISTS purchases_deviceID ON purchases (deviceID);
CREATE INDEX IF NOT EXISTS purchases_iOSplayerID ON purchases (iOSplayerID);
