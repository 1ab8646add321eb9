#include "app/scaling.h"

namespace {

// The x87 unit rounds to its precision-control setting, which the start-up code of the
// system may have left at 53 bits; the factor needs the full 64-bit mantissa.
unsigned short SetExtendedPrecision() {
  unsigned short saved = 0, extended = 0;
  asm volatile("fnstcw %0" : "=m"(saved) : : "memory");
  extended = static_cast<unsigned short>(saved | 0x0300);
  asm volatile("fldcw %0" : : "m"(extended) : "memory");
  return saved;
}

void RestorePrecision(unsigned short saved) { asm volatile("fldcw %0" : : "m"(saved) : "memory"); }

}  // namespace

int ScaleFactorForWidth(int width) {
  unsigned short saved = SetExtendedPrecision();
  // volatile: computed here at run time under the precision just set, not folded.
  volatile long double w = width;
  volatile long double factor = 0.00125L;  // the extended value nearest to 0.00125
  volatile long double product = w * factor;
  volatile long double scaled = product * 100.0L;
  long double result = scaled;
  RestorePrecision(saved);
  return static_cast<int>(result);  // truncation toward zero
}
