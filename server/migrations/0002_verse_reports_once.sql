-- Each verse once per device: the verse reports a device sent again (its answer was lost) are
-- removed, the first of each kept, and a unique key makes the server keep the row it has from
-- then on. A report stored twice between the two statements (an older server still serving)
-- makes the second fail; run the migrations again. Running it twice changes nothing.

DELETE FROM verse_progress WHERE id NOT IN (
  SELECT first FROM (SELECT MIN(id) AS first FROM verse_progress GROUP BY deviceID, progress) AS firsts
);
CREATE UNIQUE INDEX IF NOT EXISTS verse_progress_once ON verse_progress (deviceID, progress);
