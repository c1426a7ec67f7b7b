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
