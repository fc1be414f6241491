#include <clocale>
#include <cwchar>

#include "text/lead_bytes.h"

// Last: it defines macros (_M1, _M2) that collide with names in <type_traits>.
#include <mbctype.h>

// A module sharing msvcrt may change the locale between two calls, so the
// selection is made every time rather than once.
LeadBytes SelectJapaneseLocale() {
  std::setlocale(LC_ALL, "japanese");
  LeadBytes lead;
  for (int byte = 0; byte < 256; ++byte) lead.isLead[byte] = isleadbyte(byte) != 0;
  return lead;
}

// The runtime's multibyte table, set up at start from the ANSI code page.
LeadBytes AnsiCodePageLeadBytes() {
  LeadBytes lead;
  for (int byte = 0; byte < 256; ++byte) lead.isLead[byte] = _ismbblead(byte) != 0;
  return lead;
}
