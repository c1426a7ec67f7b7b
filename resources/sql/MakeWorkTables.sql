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

-- books

-- The descriptions of one account with their totals ('WWW'), and the lines
-- behind each description.
CREATE TABLE IF NOT EXISTS "Wktbl4" (
  "tekiyoumei" VARCHAR(40), "kurikoshi" MONEY, "Lkin" MONEY, "Rkin" MONEY,
  "zandaka" MONEY, "kensu" INTEGER, UNIQUE ("tekiyoumei")
);
CREATE TABLE IF NOT EXISTS "WTBL" (
  "SNo" INTEGER, "ID" INTEGER, "SubID" INTEGER, "tekimeiID" VARCHAR(40), "hizuke" DATE,
  "tekimei" VARCHAR(40), "aitekamoku" VARCHAR(40), "kurikoshi" MONEY, "Lkin" MONEY,
  "Rkin" MONEY, PRIMARY KEY ("SNo")
);

-- The ledgers, one block of rows per account or sub-account, keyed by
-- Bumonmei ('WWW'); WTBL2C, of the same layout, gathers the ledgers of a
-- batch print before they are copied into WTBL2.
CREATE TABLE IF NOT EXISTS "WTBL2" (
  "SNo" INTEGER, "Denpyou_No" INTEGER, "hizuke" DATE, "tekiyou1" VARCHAR(50),
  "tekiyou2" VARCHAR(50), "Ahojokamoku" VARCHAR(20), "Lkingaku" MONEY, "Rkingaku" MONEY,
  "zandaka" MONEY, "aitekamoku" VARCHAR(40), "aiteCode" VARCHAR(5), "Bhojokamoku" VARCHAR(20),
  "Flg" SMALLINT, "Sub_No" SMALLINT, "Bumonmei" VARCHAR(14), "zei" VARCHAR(10),
  "FlgT" INTEGER, "FlgU" INTEGER
);
CREATE TABLE IF NOT EXISTS "WTBL2C" (
  "SNo" INTEGER, "Denpyou_No" INTEGER, "hizuke" DATE, "tekiyou1" VARCHAR(50),
  "tekiyou2" VARCHAR(50), "Ahojokamoku" VARCHAR(20), "Lkingaku" MONEY, "Rkingaku" MONEY,
  "zandaka" MONEY, "aitekamoku" VARCHAR(40), "aiteCode" VARCHAR(5), "Bhojokamoku" VARCHAR(20),
  "Flg" SMALLINT, "Sub_No" SMALLINT, "Bumonmei" VARCHAR(14), "zei" VARCHAR(10),
  "FlgT" INTEGER, "FlgU" INTEGER
);

-- The department breakdown as one row per account and printed column, for
-- the cross-tab print ('WWW').
-- header: WKTBL_books
CREATE TABLE IF NOT EXISTS "WKTBL" (
  "B_ID" INTEGER, "Code" INTEGER, "FlgA" INTEGER, "科目名" VARCHAR(40),
  "部門区分１" VARCHAR(20), "部門区分２" VARCHAR(20), "Bkei" INTEGER, "部門名" VARCHAR(40),
  "金額" MONEY, PRIMARY KEY ("B_ID", "Code")
);

-- core

-- masters

-- tax

-- The general method's tables ('WWW'): WTBL9a one row per account the
-- period's lines touch, with its amounts by tax class; WTBL9b one row per
-- journal-line side that carries a class; WTBL9 one row per taxable side with
-- the tax it includes. The simplified method uses the names WTBL9 and WTBL9B
-- (the same table as WTBL9b) with layouts of its own.
CREATE TABLE IF NOT EXISTS "WTBL9a" (
  "code" VARCHAR(5), "flgC" INTEGER, "kamoku" VARCHAR(40), "flgF" INTEGER, "kin" MONEY,
  "kin0" MONEY, "kin1" MONEY, "kin2" MONEY, "kin3" MONEY, "kin4" MONEY, "kin5" MONEY,
  "kin6" MONEY, "kin7" MONEY, "kin8" MONEY, "kin9" MONEY, "kin10" MONEY, "kin11" MONEY,
  "kin12" MONEY, "kin13" MONEY, "kin14" MONEY, "kin15" MONEY, "kubun" INTEGER,
  PRIMARY KEY ("code")
);
-- header: WTBL9b_general
CREATE TABLE IF NOT EXISTS "WTBL9b" (
  "SNo" INTEGER, "denpyoNo" VARCHAR(10), "code" VARCHAR(5), "kamoku" VARCHAR(40),
  "flgC" INTEGER, "flgB" INTEGER, "tekiyo" VARCHAR(80), "kin" MONEY, "kin0" MONEY,
  "kin1" MONEY, "kin2" MONEY, "kin3" MONEY, "kin4" MONEY, "kin5" MONEY, "kin6" MONEY,
  "kin7" MONEY, "kin8" MONEY, "kin9" MONEY, "kin10" MONEY, "kin11" MONEY, "kin12" MONEY,
  "kin13" MONEY, "kin14" MONEY, "kin15" MONEY, "hizuke" DATE, "kubun" INTEGER,
  "zeikubun" FLOAT, PRIMARY KEY ("SNo")
);
-- header: WTBL9_general
CREATE TABLE IF NOT EXISTS "WTBL9" (
  "SNo" INTEGER, "code" VARCHAR(5), "kamoku" VARCHAR(40), "tekiyo" VARCHAR(80),
  "kin1" MONEY, "kin2" MONEY, "kin3" MONEY, "kin4" MONEY, "kin5" MONEY, "kin6" MONEY,
  "hizuke" DATE, "kubun" INTEGER, PRIMARY KEY ("SNo")
);

-- The simplified method's accounts: one row per income account (FlgC 1)
-- with a default tax class, its amounts (kin), amounts without tax (akin)
-- and tax (bkin) of class 0, of all business classes (…0) and of each
-- business class (…1 to …12) ('WWW').
-- header: WTBL9_simplified
CREATE TABLE IF NOT EXISTS "WTBL9" (
  "code" VARCHAR(5), "kamoku" VARCHAR(40), "kin" MONEY, "akin" MONEY, "bkin" MONEY,
  "kin0" MONEY, "akin0" MONEY, "bkin0" MONEY, "kin1" MONEY, "kin2" MONEY, "kin3" MONEY,
  "kin4" MONEY, "kin5" MONEY, "kin6" MONEY, "kin7" MONEY, "kin8" MONEY, "kin9" MONEY,
  "kin10" MONEY, "kin11" MONEY, "kin12" MONEY, "akin1" MONEY, "akin2" MONEY, "akin3" MONEY,
  "akin4" MONEY, "akin5" MONEY, "akin6" MONEY, "akin7" MONEY, "akin8" MONEY, "akin9" MONEY,
  "akin10" MONEY, "akin11" MONEY, "akin12" MONEY, "bkin1" MONEY, "bkin2" MONEY, "bkin3" MONEY,
  "bkin4" MONEY, "bkin5" MONEY, "bkin6" MONEY, "bkin7" MONEY, "bkin8" MONEY, "bkin9" MONEY,
  "bkin10" MONEY, "bkin11" MONEY, "bkin12" MONEY, PRIMARY KEY ("code")
);

-- The simplified method's line list: one row per journal-line side whose
-- account has a default tax class ('WWW').
-- header: WTBL9B_simplified
CREATE TABLE IF NOT EXISTS "WTBL9B" (
  "SNo" INTEGER, "code" VARCHAR(5), "kamoku" VARCHAR(40), "FlgS" VARCHAR(5),
  "tekiyo" VARCHAR(60), "kin" MONEY, "hizuke" DATE, PRIMARY KEY ("SNo")
);

-- vouchers
