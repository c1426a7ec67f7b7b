#pragma once
// Voucher templates of the work folder ('WWW'): the header table DMemH (GID =
// the template's department, empty for one made without; ID = registration
// code; Name) and the line table DMem (GID, SNo = the header's ID, Sub_No =
// the line's position in the voucher it came from, the journal line columns
// and the display names). Shared by every data set and fiscal year.
//
// Every statement binds its values; a header without a department is matched
// with "GID IS NULL". A change that would give two headers the same (GID, ID)
// or two lines the same (GID, SNo, Sub_No) is refused before anything is
// written, with the system's message, and changes nothing.
//
// Each call takes what the login may touch (core::Access; every department
// and writing where none is given): a view-only login changes nothing (the
// writers refuse with its message), and a login held to some departments
// neither lists nor loads a template of a department it may not use (nor one
// holding a line of such a department), and neither registers nor moves a
// template into one.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/session/Access.h"
#include "vouchers/VoucherLine.h"

namespace vouchers {

class VoucherTemplateStore {
 public:
  struct Header {
    QVariant GID;  // department code, or null
    int ID = 0;
    QString Name;
    friend bool operator==(const Header&, const Header&) = default;
  };
  // The options row (Regist 10).
  struct Options {
    int view = 0;              // P1: "全体" 0, "部門別" 1
    bool zeroAmounts = false;  // P2: "金額は0円にする"
  };

  static QString duplicateMessage();
  static QString noDepartmentMessage();

  // Creates DMemH (with its seed row ID 1 "一時記憶", no department) and DMem
  // when missing, and the index "ID" on DMemH.
  static void ensureTables();

  // Headers in ID order; only those of one department when given.
  static QList<Header> headers(std::optional<int> department = std::nullopt,
                               const core::Access& access = {});
  // The code stored for a code typed on a new or edited row: below 10000 it
  // becomes base × 10000 + code.
  static int registrationCode(int typed, int base);

  // Copies the template's lines, in Sub_No order, into elements 0, 1, … of the
  // array; every further element up to maxGyou is cleared. Amounts are copied,
  // or left empty with zeroAmounts. Returns the number of lines loaded; -1
  // (after the message, the array unchanged) for a template the access does
  // not allow.
  static int load(const Header& header, VoucherDraft& draft, int maxGyou, bool zeroAmounts,
                  const core::Access& access = {});
  // The refusal of a template for this access (its department, or a line of
  // a department not allowed); empty where it may be used.
  static QString refusal(const Header& header, const core::Access& access);

  // Stores the voucher of the array under the header, which moves to the
  // department: its old lines (of its old group) are deleted and every element
  // with an amount or a description becomes a line with Sub_No = k + 1. One
  // transaction. False (after the message) when the department already has a
  // header with that code.
  static bool registerVoucher(const Header& header, int department, const VoucherDraft& draft,
                              int maxGyou, const core::Access& access = {});

  // A new header; false (after the message) when the key exists.
  static bool addHeader(const Header& header, const core::Access& access = {});
  // Changes a header's code and name; its lines follow a new code. False
  // (after the message) when the new key exists.
  static bool updateHeader(const Header& old, int newId, const QString& newName,
                           const core::Access& access = {});
  // Deletes a header and the lines of its own group; false (after the
  // message) where the access refuses it.
  static bool deleteHeader(const Header& header, const core::Access& access = {});
  // Moves a header and its lines to the department typed (an integer that is
  // a department of the data set). False (after the message) otherwise or when
  // the department has a header with that code.
  static bool moveDepartment(const Header& header, const QString& typed,
                             const core::Access& access = {});
  // Every line takes its own department (FlgT) as group; every header takes
  // the department of the first line with its code (a header without lines
  // keeps its group). False (after the message) on a collision.
  // Every template is touched: only for a login allowed every department.
  static bool regroup(const core::Access& access = {});

  // The screen's options, kept in the program folder's Regist.
  static Options readOptions();
  // Nothing written for a view-only login.
  static void writeOptions(const Options& options, const core::Access& access = {});
};

}  // namespace vouchers
