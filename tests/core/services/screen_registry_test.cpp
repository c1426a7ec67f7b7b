#include <gtest/gtest.h>

#include <QDialog>
#include <QList>

#include "core/services/ScreenRegistry.h"
#include "core/services/ScreenRequests.h"

namespace {

// A dialog that takes a voucher request; its "modal run" returns at once and
// tells what it was built with.
struct Seen {
  QList<core::VoucherRequest> requests;
  QList<QWidget*> parents;
};
Seen* g_seen = nullptr;

class VoucherScreen : public QDialog {
 public:
  VoucherScreen(const core::VoucherRequest& request, QWidget* parent)
      : QDialog(parent), request_(request) {
    g_seen->requests << request;
    g_seen->parents << parent;
  }
  int exec() override { return int(request_.number % 1000); }

 private:
  core::VoucherRequest request_;
};

// A dialog that takes none.
class PlainScreen : public QDialog {
 public:
  explicit PlainScreen(QWidget* parent) : QDialog(parent) { g_seen->parents << parent; }
  int exec() override { return 7; }
};

// Another request type.
struct OtherRequest {
  int value = 0;
};

class ScreenRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    registry.addDialog<VoucherScreen, core::VoucherRequest>(QStringLiteral("Voucher"));
    registry.addDialog<PlainScreen>(QStringLiteral("Plain"));
  }
  void TearDown() override { g_seen = nullptr; }

  Seen seen;
  core::ScreenRegistry registry;
};

TEST_F(ScreenRegistryTest, AScreenIsBuiltWithTheRequestItsOpenerGave) {
  QDialog parent;
  const auto request = core::VoucherRequest::correction(990003, 2);
  EXPECT_EQ(registry.open(QStringLiteral("Voucher"), request, &parent), 3);
  ASSERT_EQ(seen.requests.size(), 1);
  EXPECT_EQ(seen.requests[0], request);
  EXPECT_EQ(seen.requests[0].mode, core::VoucherRequest::Mode::Correction);
  EXPECT_EQ(seen.requests[0].department, 2);
  EXPECT_EQ(seen.parents, QList<QWidget*>{&parent});

  EXPECT_EQ(registry.open(QStringLiteral("Voucher"), core::VoucherRequest::newEntry(1)), 0);
  ASSERT_EQ(seen.requests.size(), 2);
  EXPECT_EQ(seen.requests[1], core::VoucherRequest::newEntry(1));
  EXPECT_EQ(seen.parents[1], nullptr);
}

TEST_F(ScreenRegistryTest, AMismatchedRequestIsRefusedBeforeTheScreenIsBuilt) {
  QDialog parent;
  // Without its request, with a request of another type.
  EXPECT_THROW(registry.open(QStringLiteral("Voucher"), &parent), core::ScreenRequestMismatch);
  EXPECT_THROW(registry.open(QStringLiteral("Voucher"), OtherRequest{1}, &parent),
               core::ScreenRequestMismatch);
  // A screen that takes none, opened with one.
  EXPECT_THROW(registry.open(QStringLiteral("Plain"), core::VoucherRequest::newEntry(1), &parent),
               core::ScreenRequestMismatch);
  EXPECT_TRUE(seen.requests.isEmpty());
  EXPECT_TRUE(seen.parents.isEmpty());
  // An opener of the right type registered in its place is taken.
  registry.add<OtherRequest>(QStringLiteral("Voucher"),
                             [](const OtherRequest& r, QWidget*) { return r.value; });
  EXPECT_EQ(registry.open(QStringLiteral("Voucher"), OtherRequest{5}), 5);
  EXPECT_THROW(registry.open(QStringLiteral("Voucher"), core::VoucherRequest::newEntry(1)),
               core::ScreenRequestMismatch);
}

TEST_F(ScreenRegistryTest, AScreenWithoutARequestOpensAsBeforeAndUnknownNamesAreNone) {
  QDialog parent;
  // A derived window pointer is the parent, not a request.
  EXPECT_EQ(registry.open(QStringLiteral("Plain"), &parent), 7);
  EXPECT_EQ(seen.parents, QList<QWidget*>{&parent});
  EXPECT_EQ(registry.open(QStringLiteral("Missing")), std::nullopt);
  EXPECT_EQ(registry.open(QStringLiteral("Missing"), core::VoucherRequest::newEntry(1)),
            std::nullopt);
  EXPECT_TRUE(registry.hasAll({QStringLiteral("Plain"), QStringLiteral("Voucher")}));
  registry.add<core::VoucherRequest>(QStringLiteral("Voucher"), nullptr);
  EXPECT_FALSE(registry.has(QStringLiteral("Voucher")));
}

// A period dialog hands back the scope of the run it completed, with or
// without a request; closed without running, or registered without a value of
// the type asked for, it hands back none; open() still gives its result.
TEST_F(ScreenRegistryTest, AScreenHandsBackItsValueToWhoTakesIt) {
  core::Scope ran;
  ran.department.code = 3;
  ran.from = QDate(2024, 6, 1);
  ran.to = QDate(2024, 6, 30);
  int result = 1;
  QList<core::PeriodRequest> requests;
  registry.addReturning<core::PeriodRequest, core::Scope>(
      QStringLiteral("Period"),
      [&](const core::PeriodRequest& request, std::optional<core::Scope>& scope, QWidget*) {
        requests << request;
        if (result == 1) scope = ran;
        return result;
      });
  registry.addReturning<core::Scope>(QStringLiteral("Plain"),
                                     [&](std::optional<core::Scope>& scope, QWidget*) {
                                       if (result == 1) scope = ran;
                                       return result;
                                     });
  for (const int r : {1, 2}) {
    SCOPED_TRACE(r);
    result = r;
    const auto a =
        registry.take<core::Scope>(QStringLiteral("Period"), core::PeriodRequest{.ledger = true});
    const auto b = registry.take<core::Scope>(QStringLiteral("Plain"));
    ASSERT_EQ(a.has_value(), r == 1);
    ASSERT_EQ(b.has_value(), r == 1);
    if (r == 1) {
      EXPECT_EQ(a->department.code, 3);
      EXPECT_EQ(a->from, ran.from);
      EXPECT_EQ(b->to, ran.to);
    }
    EXPECT_EQ(registry.open(QStringLiteral("Period"), core::PeriodRequest{}), r);
  }
  EXPECT_EQ(requests, (QList<core::PeriodRequest>{{.ledger = true}, {}, {.ledger = true}, {}}));
  // No value of another type, none from a screen that hands back none, none
  // from a missing screen; the request is still checked.
  EXPECT_FALSE(registry.take<int>(QStringLiteral("Plain")).has_value());
  EXPECT_FALSE(
      registry.take<core::Scope>(QStringLiteral("Voucher"), core::VoucherRequest::newEntry(1))
          .has_value());
  EXPECT_FALSE(registry.take<core::Scope>(QStringLiteral("Missing")).has_value());
  EXPECT_THROW(registry.take<core::Scope>(QStringLiteral("Period")), core::ScreenRequestMismatch);
}

}  // namespace
