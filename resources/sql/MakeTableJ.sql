-- The work journal, in the work folder's journal file (attached to the work
-- connection as "journal"). Built afresh by every computation: the table
-- first, its key and date index after the rows. The key is a unique index
-- rather than a primary key, so that it can be built after the rows.
CREATE TABLE IF NOT EXISTS "journal"."denpyou1" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "Lcode" VARCHAR(5),
  "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT
);
CREATE UNIQUE INDEX IF NOT EXISTS "journal"."denpyou1_key" ON "denpyou1" ("SNo", "Sub_No", "FlgT");
CREATE INDEX IF NOT EXISTS "journal"."denpyou1_hizuke" ON "denpyou1" ("hizuke", "SNo", "Sub_No");
