// The whole database layer in one include.
#pragma once

#include "platform/db/Amount.h"
#include "platform/db/Columns.h"
#include "platform/db/Convert.h"
#include "platform/db/Cp932.h"
#include "platform/db/Database.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/Query.h"
#include "platform/db/RecordWriter.h"
#include "platform/db/RowBatch.h"
#include "platform/db/Schema.h"
#include "platform/db/Script.h"
#include "platform/db/TableFormat.h"
#include "platform/db/Transaction.h"
