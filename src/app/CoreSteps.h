#pragma once
// The department check the main menu runs, behind one call.

// TDM.BumonChk on the list's current department (DM().BumonTBCode); inputOnly
// refuses a summary department.
bool runDepartmentCheck(bool inputOnly);
