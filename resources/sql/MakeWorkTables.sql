-- The work tables the program creates while it computes and prints, each by
-- the module that fills it, from the kCreate of its header in src/core/tables/
-- (scripts/gen-tables.py writes Work_<table>.h from this file). This script is
-- not run as a whole. Where two modules use one name with different layouts, a
-- "-- header: NAME" line before the statement names the header NAME instead.

-- aggregation

-- The statements' lists ('WWW'): Stock1 the net assets' changes, Stock2 the
-- fund balances; one caption and up to seven amounts a line.
CREATE TABLE IF NOT EXISTS "Stock1" (
  "kamokumei" VARCHAR(40), "kin0" MONEY, "kin1" MONEY, "kin2" MONEY, "kin3" MONEY,
  "kin4" MONEY, "kin5" MONEY, "kin6" MONEY, "FlgA" INTEGER, "FlgE" INTEGER
);
CREATE TABLE IF NOT EXISTS "Stock2" (
  "kamokumei" VARCHAR(40), "kin0" MONEY, "kin1" MONEY, "kin2" MONEY, "kin3" MONEY,
  "kin4" MONEY, "kin5" MONEY, "kin6" MONEY, "FlgA" INTEGER, "FlgE" INTEGER
);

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

-- The map of old account codes to new ones the code change applies ('WWW').
-- header: Conv
CREATE TABLE IF NOT EXISTS "Conv$$" (
  "OldCode" VARCHAR(5), "NewCode" VARCHAR(5),
  PRIMARY KEY ("OldCode")
);

-- The findings of the journal check ('WWW'), made again on every check.
CREATE TABLE IF NOT EXISTS "WTBL10" (
  "SNo" INTEGER PRIMARY KEY AUTOINCREMENT, "BumonCD" INTEGER, "denpyoNo" INTEGER,
  "denpyoSuB" INTEGER, "LkamokuCD" VARCHAR(14), "RkamokuCD" VARCHAR(14),
  "LHkamokuCD" VARCHAR(14), "RHkamokuCD" VARCHAR(14), "hizuke" DATE,
  "Lkingaku" MONEY, "Rkingaku" MONEY, "Memo" VARCHAR(20)
);

-- The journal renumbered, beside the journal in 'AAA' until it replaces it.
-- header: WTBL7_renumber
CREATE TABLE IF NOT EXISTS "WTBL7" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "Lcode" VARCHAR(5),
  "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT, PRIMARY KEY ("SNo", "Sub_No")
);

-- The lines of the printed vouchers, numbered by page and line ('WWW').
-- header: WTBL8_pages
CREATE TABLE IF NOT EXISTS "WTBL8" (
  "SNo1" INTEGER, "SNo2" INTEGER, "SNo" INTEGER, "Sub_No" INTEGER,
  "hizuke" DATE, "Lcode" VARCHAR(5), "Rcode" VARCHAR(5), "LHcode" VARCHAR(3),
  "RHcode" VARCHAR(3), "Lkamoku" VARCHAR(40), "Rkamoku" VARCHAR(40),
  "LHkamoku" VARCHAR(20), "RHkamoku" VARCHAR(20), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40),
  "Bumonmei" VARCHAR(80), "LflgS" SMALLINT, "RflgS" SMALLINT, "FlgT" SMALLINT,
  "FlgU" SMALLINT, "FlgV" SMALLINT, "FlgW" SMALLINT, "FlgC" SMALLINT,
  PRIMARY KEY ("SNo1", "SNo2")
);

-- The budget pairs of the printed vouchers ('WWW').
CREATE TABLE IF NOT EXISTS "Wyosan2" (
  "YSNo" INTEGER, "Ycode" VARCHAR(5), "YTNo" INTEGER, "hizuke" DATE,
  PRIMARY KEY ("YSNo", "Ycode")
);

-- The budget, result and balance of each printed voucher's accounts ('WWW').
CREATE TABLE IF NOT EXISTS "Wyosan" (
  "YSNo" INTEGER, "Ycode" VARCHAR(5), "Ykamokumei3" VARCHAR(30),
  "Ykamokumei2" VARCHAR(30), "Ykamokumei" VARCHAR(30), "YTNo" INTEGER,
  "yosangaku" MONEY, "kessangaku" MONEY, "tougaku" MONEY, "zangaku" MONEY,
  PRIMARY KEY ("YSNo", "Ycode")
);

-- The lines of the printed record forms ('WWW').
CREATE TABLE IF NOT EXISTS "Cyosyo" (
  "SNo" INTEGER, "SubNo" INTEGER, "hiduke" DATE, "bumon" INTEGER,
  "kubun" INTEGER, "kin" MONEY,
  "kan" VARCHAR(40), "kou" VARCHAR(40), "moku" VARCHAR(40), "setu" VARCHAR(40),
  "kan1" VARCHAR(40), "moku1" VARCHAR(40), "kamokumei" VARCHAR(40),
  "yobi1" VARCHAR(100), "teki1" VARCHAR(40), "teki2" VARCHAR(40),
  "syokumei1" VARCHAR(12), "syokumei2" VARCHAR(12), "syokumei3" VARCHAR(12),
  "syokumei4" VARCHAR(12), "syokumei5" VARCHAR(12),
  "yobi2" VARCHAR(100), "yobi3" VARCHAR(100),
  "Lcode" VARCHAR(5), "Rcode" VARCHAR(5), "LHcode" VARCHAR(5), "RHcode" VARCHAR(5),
  "Lkin" MONEY, "Rkin" MONEY,
  "Lteki1" VARCHAR(40), "Rteki1" VARCHAR(40), "Lteki2" VARCHAR(40),
  "Rteki2" VARCHAR(40), "kou1" VARCHAR(40), "setu1" VARCHAR(40),
  "kamokumei1" VARCHAR(40), "Lkamokumei" VARCHAR(40), "Rkamokumei" VARCHAR(40)
);

-- The signature and heading settings of the record forms ('WWW').
CREATE TABLE IF NOT EXISTS "HeadM2" (
  "SNo" INTEGER PRIMARY KEY, "ENo" INTEGER,
  "syokumei1" VARCHAR(20), "syokumei2" VARCHAR(20), "syokumei3" VARCHAR(20),
  "syokumei4" VARCHAR(20), "syokumei5" VARCHAR(20), "syokumei6" VARCHAR(20),
  "syokumei7" VARCHAR(20), "syokumei8" VARCHAR(20), "syokumei9" VARCHAR(20),
  "syokumei10" VARCHAR(20),
  "hoho" VARCHAR(100), "meisyo1" VARCHAR(100), "meisyo2" VARCHAR(100)
);
