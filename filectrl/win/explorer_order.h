// Explorer's order of file and folder names as the system's StrCmpLogicalW gives it
// (numbers by their value, letters in any case), at the cost of plain comparisons: the
// system is asked only to order single characters, and a sort asks it about each distinct
// character once. Names that StrCmpLogicalW finds equal ("a" and "A", "01" and "1") come
// in the order of their code units.
#pragma once

#include <string>
#include <vector>

// Negative when A comes first, zero only for the same name.
int CompareInExplorerOrder(const std::wstring& A, const std::wstring& B);

void SortInExplorerOrder(std::vector<std::wstring>& Names);
