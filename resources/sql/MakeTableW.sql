-- Work-folder tables (database 'WWW').
-- Statements end with a semicolon; every identifier is quoted.

-- Print head: one row, keyed by the rowid.
CREATE TABLE IF NOT EXISTS "head" (
  "法人名" VARCHAR(100), "施設名" VARCHAR(40), "代表者" VARCHAR(20), "郵便番号" VARCHAR(10),
  "住所" VARCHAR(40), "電話" VARCHAR(15), "PM1" INTEGER, "PM2" INTEGER,
  "PM3" INTEGER, "PM4" INTEGER, "PM5" INTEGER, "会計期首" DATE,
  "自期日" DATE, "至期日" DATE, "PassWord" VARCHAR(10), "PathName1" VARCHAR(30),
  "PathName2" VARCHAR(30), "職印１" VARCHAR(12), "職印２" VARCHAR(12), "職印３" VARCHAR(12),
  "職印４" VARCHAR(12), "職印５" VARCHAR(12), "開始科目code" VARCHAR(5), "開始科目名" VARCHAR(40),
  "終了科目code" VARCHAR(5), "終了科目名" VARCHAR(40), "開始補助code1" VARCHAR(5), "開始補助code2" VARCHAR(3),
  "終了補助code1" VARCHAR(5), "終了補助code2" VARCHAR(3), "K1" VARCHAR(40), "K2" VARCHAR(20),
  "K3" VARCHAR(40), "K4" VARCHAR(20), "chk0" BOOLEAN, "chk1" BOOLEAN,
  "chk2" BOOLEAN, "chk3" BOOLEAN, "chk4" BOOLEAN, "chk5" BOOLEAN,
  "image1" BLOB, "image2" BLOB, "image3" BLOB, "image4" BLOB,
  "image5" BLOB, "PM6" INTEGER, "PM7" INTEGER, "PM8" INTEGER,
  "PM9" INTEGER, "PM10" INTEGER
);

-- Copy of the departments for the aggregation.
CREATE TABLE IF NOT EXISTS "BUMON" (
  "code" INTEGER, "Bumonmei" VARCHAR(40), "Path" VARCHAR(200), "F1" INTEGER,
  "F2" INTEGER, "F3" INTEGER, "F4" INTEGER, "F5" INTEGER,
  "F6" INTEGER, "F7" INTEGER, "F8" INTEGER, "F9" INTEGER,
  "F10" INTEGER, "F11" INTEGER, "F12" INTEGER, "F13" INTEGER,
  "F14" INTEGER, "F15" INTEGER, "S1" VARCHAR(10), "S2" VARCHAR(10),
  "S3" VARCHAR(10), "S4" VARCHAR(10), "S5" VARCHAR(10),
  PRIMARY KEY ("code")
);

-- The work journal (denpyou1) lives in the work folder's journal file:
-- see MakeTableJ.sql.

-- Work accounts.
CREATE TABLE IF NOT EXISTS "kamoku" (
  "code" VARCHAR(5), "科目名" VARCHAR(40), "FlgA" SMALLINT, "FlgB" SMALLINT,
  "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT, "FlgF" SMALLINT,
  "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT, "FlgJ" SMALLINT,
  "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT, "当初予算" MONEY,
  "補正額１" MONEY, "補正額２" MONEY, "補正額３" MONEY, "補正額４" MONEY,
  "補正額５" MONEY, "予算" MONEY, "前年度予算" MONEY, "予算増減額" MONEY,
  "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY, "貸方" MONEY,
  "残高" MONEY, "残高合計" MONEY, "差異" MONEY, "比" FLOAT,
  "次年度予算" MONEY, "予算増減額２" MONEY, "注記" VARCHAR(40), "注記２" VARCHAR(40),
  "前年実績" MONEY, "差異２" MONEY, "実績比" FLOAT, "SNo" INTEGER,
  "FlgM" INTEGER, "FlgN" INTEGER, "FlgP" INTEGER,
  PRIMARY KEY ("code")
);
CREATE INDEX IF NOT EXISTS "kamoku_FlgCBcode" ON "kamoku" ("FlgC", "FlgB", "code");
CREATE INDEX IF NOT EXISTS "kamoku_FlgCBH" ON "kamoku" ("FlgC", "FlgB", "FlgH");

-- Work fund-flow lines.
CREATE TABLE IF NOT EXISTS "kamoku2" (
  "SNo" INTEGER, "科目名" VARCHAR(40), "FlgA" SMALLINT, "FlgB" SMALLINT,
  "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT, "FlgF" SMALLINT,
  "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT, "FlgJ" SMALLINT,
  "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT, "当初予算" MONEY,
  "補正額１" MONEY, "補正額２" MONEY, "補正額３" MONEY, "補正額４" MONEY,
  "補正額５" MONEY, "予算" MONEY, "前年度予算" MONEY, "予算増減額" MONEY,
  "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY, "貸方" MONEY,
  "残高" MONEY, "残高合計" MONEY, "差異" MONEY, "比" FLOAT,
  "次年度予算" MONEY, "予算増減額２" MONEY, "注記" VARCHAR(40), "注記２" VARCHAR(40),
  "code" VARCHAR(5), "FlgM" INTEGER, "FlgN" INTEGER, "FlgP" INTEGER,
  PRIMARY KEY ("SNo")
);
CREATE INDEX IF NOT EXISTS "kamoku2_FlgCBcode" ON "kamoku2" ("FlgC", "FlgB", "SNo");
CREATE INDEX IF NOT EXISTS "kamoku2_CCode" ON "kamoku2" ("FlgC", "code");
CREATE INDEX IF NOT EXISTS "kamoku2_FlgH" ON "kamoku2" ("FlgH");

-- Work sub-accounts.
CREATE TABLE IF NOT EXISTS "hojokamoku" (
  "kamoku_CD" VARCHAR(5), "hojo_CD" VARCHAR(3), "補助科目名" VARCHAR(20), "予算" MONEY,
  "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY, "貸方" MONEY,
  "残高" MONEY, "残高合計" MONEY, "差異" MONEY, "比" FLOAT,
  PRIMARY KEY ("kamoku_CD", "hojo_CD")
);

-- Consolidation copies of the per-department tables.
CREATE TABLE IF NOT EXISTS "Mkamoku" (
  "B_ID" SMALLINT, "code" VARCHAR(5), "科目名" VARCHAR(40), "FlgA" SMALLINT,
  "FlgB" SMALLINT, "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT,
  "FlgF" SMALLINT, "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT,
  "FlgJ" SMALLINT, "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT,
  "当初予算" MONEY, "補正額１" MONEY, "補正額２" MONEY, "補正額３" MONEY,
  "補正額４" MONEY, "補正額５" MONEY, "予算" MONEY, "前年度予算" MONEY,
  "予算増減額" MONEY, "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY,
  "貸方" MONEY, "残高" MONEY, "残高合計" MONEY, "差異" MONEY,
  "比" FLOAT, "次年度予算" MONEY, "予算増減額２" MONEY, "注記" VARCHAR(40),
  "注記２" VARCHAR(40), "前年実績" MONEY, "差異２" MONEY, "実績比" FLOAT,
  "SNo" INTEGER,
  PRIMARY KEY ("B_ID", "code")
);
CREATE INDEX IF NOT EXISTS "Mkamoku_FlgCBcode" ON "Mkamoku" ("B_ID", "FlgC", "FlgB", "code");

CREATE TABLE IF NOT EXISTS "Mkamoku2" (
  "B_ID" SMALLINT, "SNo" INTEGER, "科目名" VARCHAR(40), "FlgA" SMALLINT,
  "FlgB" SMALLINT, "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT,
  "FlgF" SMALLINT, "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT,
  "FlgJ" SMALLINT, "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT,
  "当初予算" MONEY, "補正額１" MONEY, "補正額２" MONEY, "補正額３" MONEY,
  "補正額４" MONEY, "補正額５" MONEY, "予算" MONEY, "前年度予算" MONEY,
  "予算増減額" MONEY, "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY,
  "貸方" MONEY, "残高" MONEY, "残高合計" MONEY, "差異" MONEY,
  "比" FLOAT, "次年度予算" MONEY, "予算増減額２" MONEY, "注記" VARCHAR(40),
  "注記２" VARCHAR(40), "code" VARCHAR(5),
  PRIMARY KEY ("B_ID", "SNo")
);
CREATE INDEX IF NOT EXISTS "Mkamoku2_FlgCBcode" ON "Mkamoku2" ("B_ID", "FlgC", "FlgB", "SNo");
CREATE INDEX IF NOT EXISTS "Mkamoku2_CCode" ON "Mkamoku2" ("B_ID", "FlgC", "code");

CREATE TABLE IF NOT EXISTS "Mhojokamoku" (
  "B_ID" SMALLINT, "kamoku_CD" VARCHAR(5), "hojo_CD" VARCHAR(3), "補助科目名" VARCHAR(20),
  "予算" MONEY, "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY,
  "貸方" MONEY, "残高" MONEY, "残高合計" MONEY, "差異" MONEY,
  "比" FLOAT,
  PRIMARY KEY ("B_ID", "kamoku_CD", "hojo_CD")
);

-- Remembered descriptions.
CREATE TABLE IF NOT EXISTS "TEKIYOU" (
  "code1" VARCHAR(5), "code2" VARCHAR(5), "RenNo" SMALLINT, "摘要名" VARCHAR(60),
  "BMNFlg" SMALLINT,
  PRIMARY KEY ("code1", "code2", "RenNo")
);

-- Recent debit accounts.
CREATE TABLE IF NOT EXISTS "WKTBL0" (
  "renNo" SMALLINT, "code1" VARCHAR(5), "F" SMALLINT,
  PRIMARY KEY ("renNo")
);

-- Recent credit accounts per debit account.
CREATE TABLE IF NOT EXISTS "WKTBL1" (
  "code1" VARCHAR(5), "renNo" SMALLINT, "code2" VARCHAR(5), "F" SMALLINT,
  PRIMARY KEY ("code1", "renNo")
);

-- Voucher template headers.
CREATE TABLE IF NOT EXISTS "DMemH" (
  "GID" INTEGER, "ID" INTEGER, "Name" VARCHAR(20),
  PRIMARY KEY ("GID", "ID")
);

-- Voucher template lines.
CREATE TABLE IF NOT EXISTS "DMem" (
  "GID" INTEGER, "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE,
  "Lcode" VARCHAR(5), "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3),
  "Lkingaku" MONEY, "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40),
  "LflgS" SMALLINT, "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT,
  "FlgV" SMALLINT, "FlgW" SMALLINT, "Lkamoku" VARCHAR(40), "Rkamoku" VARCHAR(40),
  "LHkamoku" VARCHAR(20), "RHkamoku" VARCHAR(20), "Bumonmei" VARCHAR(20),
  PRIMARY KEY ("GID", "SNo", "Sub_No")
);
CREATE INDEX IF NOT EXISTS "DMem_hizuke" ON "DMem" ("hizuke");

-- Cash-book buffer.
CREATE TABLE IF NOT EXISTS "InputMoto" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "ACode" VARCHAR(5),
  "AHCode" VARCHAR(3), "BCode" VARCHAR(5), "BHcode" VARCHAR(3), "Okingaku" MONEY,
  "Ikingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT,
  PRIMARY KEY ("SNo", "Sub_No")
);

-- Journal search results.
CREATE TABLE IF NOT EXISTS "wdenpyo" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "Lcode" VARCHAR(5),
  "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT, "Lkamokumei" VARCHAR(40), "Rkamokumei" VARCHAR(40), "LHkamokumei" VARCHAR(20),
  "RHkamokumei" VARCHAR(20), "chkmdy" BOOLEAN,
  PRIMARY KEY ("SNo", "Sub_No")
);
CREATE INDEX IF NOT EXISTS "wdenpyo_hizuke" ON "wdenpyo" ("hizuke", "SNo", "Sub_No");

-- Voucher entry grid buffer.
CREATE TABLE IF NOT EXISTS "wkdenpyo" (
  "SNo" INTEGER, "Sub_No" FLOAT, "Hizuke" DATE, "Lcode" CHAR(5),
  "Rcode" CHAR(5), "LHcode" CHAR(3), "RHcode" CHAR(3), "Lkamoku" CHAR(40),
  "Rkamoku" CHAR(40), "LHkamoku" CHAR(20), "RHkamoku" CHAR(20), "LKingaku" MONEY,
  "RKingaku" MONEY, "tekiyou1" CHAR(40), "tekiyou2" CHAR(40), "LflgF" INTEGER,
  "RflgF" INTEGER, "LflgS" INTEGER, "RflgS" INTEGER, "LkubunS" CHAR(10),
  "RkubunS" CHAR(10), "flgT" INTEGER, "flgU" INTEGER, "flgV" INTEGER,
  "flgW" INTEGER, "flgBumon" INTEGER, "Bumonmei" CHAR(20), "naitoriBumonmei" CHAR(20),
  PRIMARY KEY ("SNo", "Sub_No")
);
