-- The local-data file ("Ordwyn-LocalDB.db"): the survival bots and the translation table.
--
-- SurvivalPlayer: 2000 bots. Ranks 1 to 1940 fall geometrically from 25,000 to about 5 (a
-- survival score counts the soldiers saved over a whole run); the last 60 bots score 0, so the
-- window of every survival game over, which starts from score 0, has rows below it. Ids are
-- consecutive from 1 and spread over the ranks (rank = (id - 1) * 1031 mod 2000 + 1). The names
-- and countries are placeholders: the panel shows random nicknames.
--
-- Localization: one row per text key; the build fills it from content/localization (one file
-- per language, "en.json" for the en column).
CREATE TABLE SurvivalPlayer (
  id       INTEGER PRIMARY KEY,
  username TEXT,
  country  TEXT,
  score    INTEGER
);

CREATE TABLE Localization (
  "key"       TEXT PRIMARY KEY,
  en          TEXT,
  zhHans      TEXT,
  zhHant      TEXT,
  fr          TEXT,
  de          TEXT,
  it          TEXT,
  ja          TEXT,
  ko          TEXT,
  pt          TEXT,
  ru          TEXT,
  es          TEXT,
  sv          TEXT,
  id          TEXT, -- Indonesian, not an identifier
  description TEXT,
  used_num    INTEGER
);

WITH RECURSIVE
  ranks(rank, geometric) AS (
    SELECT 1, 25000.0
    UNION ALL
    SELECT rank + 1, geometric * 0.995617 FROM ranks WHERE rank < 2000
  ),
  scores(rank, score) AS (
    SELECT rank, CASE WHEN rank <= 1940 THEN CAST(geometric AS INTEGER) ELSE 0 END FROM ranks
  ),
  ids(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM ids WHERE id < 2000),
  firsts(n, word) AS (VALUES (0, 'Dusk'), (1, 'Keen'), (2, 'Rust'), (3, 'Gale'), (4, 'Ash'), (5, 'Tall'),
                             (6, 'Pale'), (7, 'Dark'), (8, 'Blue'), (9, 'Salt'), (10, 'Oak'), (11, 'Mist'),
                             (12, 'Gold'), (13, 'Fern'), (14, 'Flint'), (15, 'Rook')),
  seconds(n, word) AS (VALUES (0, 'Rider'), (1, 'Guard'), (2, 'Smith'), (3, 'Scout'), (4, 'Piper'), (5, 'Miner'),
                              (6, 'Baker'), (7, 'Archer'), (8, 'Knight'), (9, 'Warden'), (10, 'Tamer'),
                              (11, 'Sailor'), (12, 'Weaver'), (13, 'Hunter'), (14, 'Mason'), (15, 'Herald')),
  countries(n, code) AS (VALUES (0, 'US'), (1, 'DE'), (2, 'FR'), (3, 'GB'), (4, 'BR'), (5, 'JP'), (6, 'KR'),
                                (7, 'ES'), (8, 'IT'), (9, 'SE'), (10, 'ID'), (11, 'MX'), (12, 'CA'), (13, 'PL'),
                                (14, 'NL'), (15, 'TR'), (16, 'AU'), (17, 'IN'), (18, 'PT'), (19, 'CN'))
INSERT INTO SurvivalPlayer (id, username, country, score)
SELECT ids.id,
       (SELECT word FROM firsts WHERE n = ids.id % 16) || (SELECT word FROM seconds WHERE n = (ids.id / 16) % 16) ||
         printf('%d', ids.id % 89),
       (SELECT code FROM countries WHERE n = (ids.id + 7) % 20),
       scores.score
FROM ids JOIN scores ON scores.rank = (ids.id - 1) * 1031 % 2000 + 1;

CREATE INDEX SurvivalPlayer_score ON SurvivalPlayer (score);
