-- Data-folder tables (database 'AAA').
-- Statements end with a semicolon; every identifier is quoted.

-- Data-set settings and fiscal year: one row, keyed by the rowid.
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

-- Departments.
CREATE TABLE IF NOT EXISTS "BUMON" (
  "code" INTEGER, "Bumonmei" VARCHAR(40), "Path" VARCHAR(200), "F1" INTEGER,
  "F2" INTEGER, "F3" INTEGER, "F4" INTEGER, "F5" INTEGER,
  "F6" INTEGER, "F7" INTEGER, "F8" INTEGER, "F9" INTEGER,
  "F10" INTEGER, "F11" INTEGER, "F12" INTEGER, "F13" INTEGER,
  "F14" INTEGER, "F15" INTEGER, "S1" VARCHAR(10), "S2" VARCHAR(10),
  "S3" VARCHAR(10), "S4" VARCHAR(10), "S5" VARCHAR(10),
  PRIMARY KEY ("code")
);

-- Journal.
CREATE TABLE IF NOT EXISTS "denpyou1" (
  "SNo" INTEGER, "Sub_No" INTEGER, "hizuke" DATE, "Lcode" VARCHAR(5),
  "Rcode" VARCHAR(5), "LHcode" VARCHAR(3), "RHcode" VARCHAR(3), "Lkingaku" MONEY,
  "Rkingaku" MONEY, "tekiyou1" VARCHAR(40), "tekiyou2" VARCHAR(40), "LflgS" SMALLINT,
  "RflgS" SMALLINT, "FlgT" SMALLINT, "FlgU" SMALLINT, "FlgV" SMALLINT,
  "FlgW" SMALLINT,
  PRIMARY KEY ("SNo", "Sub_No")
);
CREATE INDEX IF NOT EXISTS "denpyou1_hizuke" ON "denpyou1" ("hizuke", "SNo", "Sub_No");
-- The voucher list and the greatest number, of one department and of the whole journal.
CREATE INDEX IF NOT EXISTS "denpyou1_FlgT" ON "denpyou1" ("FlgT", "SNo", "hizuke");
CREATE INDEX IF NOT EXISTS "denpyou1_SNo" ON "denpyou1" ("SNo", "hizuke");

-- Chart of accounts.
CREATE TABLE IF NOT EXISTS "kamoku" (
  "code" VARCHAR(5), "科目名" VARCHAR(40), "FlgA" SMALLINT, "FlgB" SMALLINT,
  "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT, "FlgF" SMALLINT,
  "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT, "FlgJ" SMALLINT,
  "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT, "A00" SMALLINT,
  "A01" SMALLINT, "A02" SMALLINT, "A03" SMALLINT, "A04" SMALLINT,
  "A05" SMALLINT, "A06" SMALLINT, "A07" SMALLINT, "A08" SMALLINT,
  "A09" SMALLINT, "A10" SMALLINT, "A11" SMALLINT, "A12" SMALLINT,
  "A13" SMALLINT, "A14" SMALLINT, "A15" SMALLINT, "A16" SMALLINT,
  "A17" SMALLINT, "A18" SMALLINT, "A19" SMALLINT, "A20" SMALLINT,
  "A21" SMALLINT, "A22" SMALLINT, "A23" SMALLINT, "A24" SMALLINT,
  "A25" SMALLINT, "B00" INTEGER, "B01" INTEGER, "B02" INTEGER,
  "B03" INTEGER, "B04" INTEGER, "B05" INTEGER, "B06" INTEGER,
  "B07" INTEGER, "B08" INTEGER, "B09" INTEGER, "B10" INTEGER,
  "B11" INTEGER, "B12" INTEGER, "B13" INTEGER, "B14" INTEGER,
  "B15" INTEGER, "B16" INTEGER, "B17" INTEGER, "B18" INTEGER,
  "B19" INTEGER, "B20" INTEGER, "B21" INTEGER, "B22" INTEGER,
  "B23" INTEGER, "B24" INTEGER, "B25" INTEGER, "SNo" INTEGER,
  "FlgM" INTEGER, "FlgN" INTEGER, "FlgP" INTEGER,
  PRIMARY KEY ("code")
);
CREATE INDEX IF NOT EXISTS "kamoku_FlgCBcode" ON "kamoku" ("FlgC", "FlgB", "code");
CREATE INDEX IF NOT EXISTS "kamoku_FlgCBH" ON "kamoku" ("FlgC", "FlgB", "FlgH");

-- Fund-flow lines.
CREATE TABLE IF NOT EXISTS "kamoku2" (
  "SNo" INTEGER, "科目名" VARCHAR(40), "FlgA" SMALLINT, "FlgB" SMALLINT,
  "FlgC" SMALLINT, "FlgD" SMALLINT, "FlgE" SMALLINT, "FlgF" SMALLINT,
  "FlgG" SMALLINT, "FlgH" SMALLINT, "FlgI" SMALLINT, "FlgJ" SMALLINT,
  "FlgK" SMALLINT, "FlgL" SMALLINT, "FlgAN" SMALLINT, "A00" SMALLINT,
  "A01" SMALLINT, "A02" SMALLINT, "A03" SMALLINT, "A04" SMALLINT,
  "A05" SMALLINT, "A06" SMALLINT, "A07" SMALLINT, "A08" SMALLINT,
  "A09" SMALLINT, "A10" SMALLINT, "A11" SMALLINT, "A12" SMALLINT,
  "A13" SMALLINT, "A14" SMALLINT, "A15" SMALLINT, "A16" SMALLINT,
  "A17" SMALLINT, "A18" SMALLINT, "A19" SMALLINT, "A20" SMALLINT,
  "A21" SMALLINT, "A22" SMALLINT, "A23" SMALLINT, "A24" SMALLINT,
  "A25" SMALLINT, "code" VARCHAR(5), "FlgM" INTEGER, "FlgN" INTEGER,
  "FlgP" INTEGER,
  PRIMARY KEY ("SNo")
);
CREATE INDEX IF NOT EXISTS "kamoku2_CCode" ON "kamoku2" ("FlgC", "code");
CREATE INDEX IF NOT EXISTS "kamoku2_FlgCBcode" ON "kamoku2" ("FlgC", "FlgB", "SNo");

-- Sub-accounts.
CREATE TABLE IF NOT EXISTS "hojokamoku" (
  "kamoku_CD" VARCHAR(5), "hojo_CD" VARCHAR(3), "補助科目名" VARCHAR(20),
  PRIMARY KEY ("kamoku_CD", "hojo_CD")
);

-- Accounts per department.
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
  "SNo" INTEGER, "FlgM" INTEGER, "FlgN" INTEGER, "FlgP" INTEGER,
  PRIMARY KEY ("B_ID", "code")
);
CREATE INDEX IF NOT EXISTS "Mkamoku_FlgCBcode" ON "Mkamoku" ("B_ID", "FlgC", "FlgB", "code");

-- Fund-flow lines per department.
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
  "注記２" VARCHAR(40), "code" VARCHAR(5), "FlgM" INTEGER, "FlgN" INTEGER,
  "FlgP" INTEGER,
  PRIMARY KEY ("B_ID", "SNo")
);
CREATE INDEX IF NOT EXISTS "Mkamoku2_FlgCBcode" ON "Mkamoku2" ("B_ID", "FlgC", "FlgB", "SNo");
CREATE INDEX IF NOT EXISTS "Mkamoku2_CCode" ON "Mkamoku2" ("B_ID", "FlgC", "code");

-- Sub-accounts per department.
CREATE TABLE IF NOT EXISTS "Mhojokamoku" (
  "B_ID" SMALLINT, "kamoku_CD" VARCHAR(5), "hojo_CD" VARCHAR(3), "補助科目名" VARCHAR(20),
  "予算" MONEY, "期首繰越" MONEY, "前残高" MONEY, "借方" MONEY,
  "貸方" MONEY, "残高" MONEY, "残高合計" MONEY, "差異" MONEY,
  "比" FLOAT,
  PRIMARY KEY ("B_ID", "kamoku_CD", "hojo_CD")
);

-- Apportionment ratios (per mille); one column per department is added after 合計.
CREATE TABLE IF NOT EXISTS "anbunwari" (
  "code" VARCHAR(5), "科目名" VARCHAR(40), "FlgA" INTEGER, "FlgB" INTEGER,
  "FlgC" INTEGER, "合計" INTEGER,
  PRIMARY KEY ("code")
);

-- Property inventory.
CREATE TABLE IF NOT EXISTS "zaisan" (
  "code" VARCHAR(5), "科目名" VARCHAR(40), "FlgA" INTEGER, "FlgB" INTEGER,
  "FlgC" INTEGER, "残高" MONEY, "注記" VARCHAR(100), "kin0" MONEY,
  "kin1" MONEY, "kin2" MONEY,
  PRIMARY KEY ("code")
);

-- Per-data-set option rows.
CREATE TABLE IF NOT EXISTS "Regist2" (
  "ID" INTEGER, "S1" VARCHAR(50), "S2" VARCHAR(50), "S3" VARCHAR(50),
  "S4" VARCHAR(50), "S5" VARCHAR(50), "S6" VARCHAR(50), "S7" VARCHAR(50),
  "S8" VARCHAR(50), "S9" VARCHAR(50), "S10" VARCHAR(50), "S11" VARCHAR(50),
  "S12" VARCHAR(50), "S13" VARCHAR(50), "S14" VARCHAR(50), "S15" VARCHAR(50),
  "S16" VARCHAR(50), "S17" VARCHAR(50), "S18" VARCHAR(50), "S19" VARCHAR(50),
  "S20" VARCHAR(50), "P1" INTEGER, "P2" INTEGER, "P3" INTEGER,
  "P4" INTEGER, "P5" INTEGER, "P6" INTEGER, "P7" INTEGER,
  "P8" INTEGER, "P9" INTEGER, "P10" INTEGER, "P11" INTEGER,
  "P12" INTEGER, "P13" INTEGER, "P14" INTEGER, "P15" INTEGER,
  "P16" INTEGER, "P17" INTEGER, "P18" INTEGER, "P19" INTEGER,
  "P20" INTEGER, "F1" FLOAT, "F2" FLOAT, "F3" FLOAT,
  "F4" FLOAT, "F5" FLOAT, "F6" FLOAT, "F7" FLOAT,
  "F8" FLOAT, "F9" FLOAT, "F10" FLOAT, "D1" DATE,
  "D2" DATE, "D3" DATE, "D4" DATE, "D5" DATE,
  "D6" DATE, "D7" DATE, "D8" DATE, "D9" DATE,
  "D10" DATE,
  PRIMARY KEY ("ID")
);

-- Data lock.
CREATE TABLE IF NOT EXISTS "LockF" (
  "Fkey" INTEGER, "Fdate" DATE,
  PRIMARY KEY ("Fkey")
);

-- Consumption-tax classes.
CREATE TABLE IF NOT EXISTS "syohizei" (
  "zeiID" INTEGER, "zeimei" CHAR(20), "zeiritu" FLOAT, "kubun" INTEGER,
  "P1" FLOAT, "P2" FLOAT, "P3" FLOAT, "P4" FLOAT,
  "P5" FLOAT, "S1" CHAR(20), "S2" CHAR(20), "S3" CHAR(20),
  PRIMARY KEY ("zeiID")
);
