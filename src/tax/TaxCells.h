#pragma once
// Setting the cells of the tax work tables' rows: an empty amount or text is
// written as NULL.

#include <optional>
#include <string_view>

#include "platform/db/Cell.h"

namespace tax {

inline void setOpt(db::Cell& c, const std::optional<qint64>& v) {
  if (v)
    c.setInteger(*v);
  else
    c.kind = db::Cell::Null;
}

inline void setText(db::Cell& c, std::string_view v) {
  if (v.empty()) {
    c.kind = db::Cell::Null;
    return;
  }
  c.kind = db::Cell::Text;
  c.text.assign(v);
}

}  // namespace tax
