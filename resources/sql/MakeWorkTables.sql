-- The work tables the program creates while it computes and prints, each by
-- the module that fills it, from the kCreate of its header in src/core/tables/
-- (scripts/gen-tables.py writes Work_<table>.h from this file). This script is
-- not run as a whole. Where two modules use one name with different layouts, a
-- "-- header: NAME" line before the statement names the header NAME instead.

-- aggregation

-- The summary of descriptions of the trial balance's accounts ('WWW').
CREATE TABLE IF NOT EXISTS "WTBL7" (
  "code" VARCHAR(5), "FlgC" INTEGER, "tekiyoumei" VARCHAR(40), "kin0" MONEY,
  "kinL" MONEY, "kinR" MONEY, "kin1" MONEY, "kin2" MONEY, "Cnt" INTEGER,
  PRIMARY KEY ("code", "FlgC", "tekiyoumei")
);

-- The internal lines of the journal the internal elimination removes ('WWW').
CREATE TABLE IF NOT EXISTS "WTBL8" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "Lcode" VARCHAR(5),
  "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT,
  PRIMARY KEY ("SNo", "Sub_No", "FlgT")
);

-- books

-- core

-- masters

-- The revised budget's rows the budget print reads ('WWW').
-- header: WKTBL_masters
CREATE TABLE IF NOT EXISTS "WKTBL" (
  "SNo" INTEGER, "kamokumei" VARCHAR(40), "FlgA" INTEGER, "FlgB" INTEGER,
  "FlgC" INTEGER, "FlgD" INTEGER, "FlgE" INTEGER, "FlgF" INTEGER,
  "FlgG" INTEGER, "FlgH" INTEGER, "kin1" MONEY, "kin2" MONEY,
  "kin3" MONEY, "kin4" MONEY, "Memo" VARCHAR(50),
  PRIMARY KEY ("SNo")
);

-- tax

-- vouchers
