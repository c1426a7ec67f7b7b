-- Program-folder tables (database 'HM').
-- Statements end with a semicolon; every identifier is quoted.

-- Installation settings: one row, keyed by the rowid.
CREATE TABLE IF NOT EXISTS "HeadM" (
  "法人名" VARCHAR(100), "施設名" VARCHAR(100), "代表者" VARCHAR(20), "郵便番号" VARCHAR(15),
  "住所" VARCHAR(100), "電話" VARCHAR(15), "PM1" INTEGER, "PM2" INTEGER,
  "PM3" INTEGER, "PM4" INTEGER, "PM5" INTEGER, "PM6" INTEGER,
  "PM7" INTEGER, "PM8" INTEGER, "PM9" INTEGER, "PM10" INTEGER,
  "PM11" INTEGER, "PM12" INTEGER, "PM13" INTEGER, "PM14" INTEGER,
  "PM15" INTEGER, "PassWord" VARCHAR(10), "PassWord1" VARCHAR(10), "PassWord2" VARCHAR(10),
  -- Folder names (the data folder, the backup root, the department export
  -- folder): wide enough for any path the system can open, so that a long name
  -- (a network share, a folder named in kanji) is never cut.
  "PassCheck" BOOLEAN, "PathName1" VARCHAR(4096), "PathName2" VARCHAR(4096), "PathName3" VARCHAR(4096),
  -- Salted password hashes of the login (LoginStore.h); PM5 and PM4 only say
  -- whether a user or view-only password is set.
  "UserPassHash" VARCHAR(200), "ViewPassHash" VARCHAR(200), "MasterPassHash" VARCHAR(200),
  "DefUserPassHash" VARCHAR(200), "DefViewPassHash" VARCHAR(200)
);

-- Fiscal years and their data folders.
CREATE TABLE IF NOT EXISTS "PathRec" (
  "No" INTEGER, "会計年度" VARCHAR(50), "データパス名" VARCHAR(4096),
  PRIMARY KEY ("No")
);

-- One row of options per form.
CREATE TABLE IF NOT EXISTS "Regist" (
  "ID" INTEGER, "S1" VARCHAR(100), "S2" VARCHAR(100), "S3" VARCHAR(100),
  "S4" VARCHAR(100), "S5" VARCHAR(100), "S6" VARCHAR(100), "S7" VARCHAR(100),
  "S8" VARCHAR(100), "S9" VARCHAR(100), "S10" VARCHAR(100), "P1" INTEGER,
  "P2" INTEGER, "P3" INTEGER, "P4" INTEGER, "P5" INTEGER,
  "P6" INTEGER, "P7" INTEGER, "P8" INTEGER, "P9" INTEGER,
  "P10" INTEGER, "P11" INTEGER, "P12" INTEGER, "P13" INTEGER,
  "P14" INTEGER, "P15" INTEGER, "P16" INTEGER, "P17" INTEGER,
  "P18" INTEGER, "P19" INTEGER, "P20" INTEGER, "F1" FLOAT,
  "F2" FLOAT, "F3" FLOAT, "F4" FLOAT, "F5" FLOAT,
  "F6" FLOAT, "F7" FLOAT, "F8" FLOAT, "F9" FLOAT,
  "F10" FLOAT, "D1" DATE, "D2" DATE, "D3" DATE,
  "D4" DATE, "D5" DATE, "D6" DATE, "D7" DATE,
  "D8" DATE, "D9" DATE, "D10" DATE,
  PRIMARY KEY ("ID")
);
