// The add-on's entry table as the loader reads it: the one record shared with add-ons
// (ACAPI/AddOnEntryTable.hpp), under the host's names.
#pragma once

#include "ACAPI/AddOnEntryTable.hpp"

namespace host {

using ::AddOnDescribeProc;
using ::AddOnEntryTable;
using ::AddOnInitializeProc;
using ::AddOnRegisterMenusProc;
using ::AddOnShutdownProc;
using ::GetExportedFuncAddrsProc;
using ::SetImportedFuncAddrsProc;

using ACAPI::EntryTableRelease;
using ACAPI::EntryTableVersionWord;
using ACAPI::GetExportedFuncAddrsName;
using ACAPI::HostInterfaceOfVersionWord;
using ACAPI::SetImportedFuncAddrsName;

}  // namespace host
