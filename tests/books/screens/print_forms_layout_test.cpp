// The print forms of the books keep their layout while their options show
// and hide other options: no button moves under the pointer, the form keeps
// its size.

#include <gtest/gtest.h>

#include "books/screens/U_BumonPForm.h"
#include "books/screens/U_kessansyoPForm.h"
#include "books/screens/U_motocyou_P.h"
#include "books/screens/U_shisanhyou1PForm.h"
#include "books/screens/U_tukibetuPForm.h"
#include "support/FormLayout.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/RadioGroup.h"

namespace {

TEST(PrintForms, BooksFormsKeepTheirLayoutWhateverTheOptions) {
  TestDM dm;
  ScriptedUi ui;
  {
    SCOPED_TRACE("総勘定元帳の印刷");
    Tmotocyou_P form;
    form.show();
    formlayout::expectFixedLayout(form);
  }
  {
    SCOPED_TRACE("内訳表の印刷");
    TBumonPForm form{core::Scope{}, aggregation::BreakdownColumns{}};
    form.show();
    formlayout::expectFixedLayout(form);
  }
  {
    SCOPED_TRACE("月別集計の印刷");
    TtukibetuPForm form{core::Scope{}};
    form.show();
    formlayout::expectFixedLayout(form);
  }
  {
    SCOPED_TRACE("試算表の印刷");
    Tshisanhyou1PForm form{core::Scope{}};
    form.show();
    formlayout::expectFixedLayout(form);
  }
  {
    SCOPED_TRACE("決算書の印刷");
    TkessansyoPForm form{core::Scope{}};
    form.show();
    formlayout::expectFixedLayout(form);
  }
  EXPECT_TRUE(ui.messages().isEmpty()) << ui.lastText().toStdString();
}

}  // namespace
