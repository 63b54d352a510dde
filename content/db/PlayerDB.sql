-- The classic bots of the local leaderboard ("Ordwyn-PlayerDB-001.db", table Player).
--
-- 3000 bots. Ranks 1 to 2740 fall geometrically from 1,000,000 to 200, so every decade of score
-- holds about 740 bots and a window around any score shows neighbours close to it; ranks 2741
-- to 2939 score 199 down to 1, one point apart, so a beginner's first soldiers already climb;
-- the last 61 bots score 0, so a new player (whose old score counts as 1) always has bots below,
-- even after the daily growth moved some of them.
-- Ids are consecutive from 1 and spread over the ranks (rank = (id - 1) * 1237 mod 3000 + 1),
-- so the growth's id partitions (id mod 10, id mod 2) each hold bots of every score. The names
-- and countries are placeholders: the panel shows random nicknames.
CREATE TABLE Player (
  id       INTEGER PRIMARY KEY,
  username TEXT,
  country  TEXT,
  score    INTEGER
);

WITH RECURSIVE
  ranks(rank, geometric) AS (
    SELECT 1, 1000000.0
    UNION ALL
    SELECT rank + 1, geometric * 0.99689523 FROM ranks WHERE rank < 3000
  ),
  scores(rank, score) AS (
    SELECT rank, CASE WHEN rank <= 2740 THEN CAST(geometric AS INTEGER)
                      WHEN rank <= 2939 THEN 2940 - rank
                      ELSE 0 END
    FROM ranks
  ),
  ids(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM ids WHERE id < 3000),
  firsts(n, word) AS (VALUES (0, 'Swift'), (1, 'Brave'), (2, 'Quiet'), (3, 'Lucky'), (4, 'Bold'), (5, 'Sly'),
                             (6, 'Iron'), (7, 'Amber'), (8, 'Frost'), (9, 'Merry'), (10, 'Stone'), (11, 'Red'),
                             (12, 'Wild'), (13, 'Grey'), (14, 'Sunny'), (15, 'Noble')),
  seconds(n, word) AS (VALUES (0, 'Fox'), (1, 'Bear'), (2, 'Hawk'), (3, 'Wolf'), (4, 'Pike'), (5, 'Lark'),
                              (6, 'Otter'), (7, 'Boar'), (8, 'Crow'), (9, 'Hare'), (10, 'Lynx'), (11, 'Moth'),
                              (12, 'Newt'), (13, 'Owl'), (14, 'Ram'), (15, 'Stag')),
  countries(n, code) AS (VALUES (0, 'US'), (1, 'DE'), (2, 'FR'), (3, 'GB'), (4, 'BR'), (5, 'JP'), (6, 'KR'),
                                (7, 'ES'), (8, 'IT'), (9, 'SE'), (10, 'ID'), (11, 'MX'), (12, 'CA'), (13, 'PL'),
                                (14, 'NL'), (15, 'TR'), (16, 'AU'), (17, 'IN'), (18, 'PT'), (19, 'CN'))
INSERT INTO Player (id, username, country, score)
SELECT ids.id,
       (SELECT word FROM firsts WHERE n = ids.id % 16) || (SELECT word FROM seconds WHERE n = (ids.id / 16) % 16) ||
         printf('%d', ids.id % 97),
       (SELECT code FROM countries WHERE n = ids.id % 20),
       scores.score
FROM ids JOIN scores ON scores.rank = (ids.id - 1) * 1237 % 3000 + 1;

CREATE INDEX Player_score ON Player (score);
